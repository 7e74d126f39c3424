/*
 * Checks what Compile stores, which records it chooses, what Load refuses and whether drawing
 * keeps inside the image's width. CompileRow builds an image from a line of characters and
 * Describe turns its runs back into text, so a table can pair a row with its records. kEveryRecord
 * is compared with a compiled row, then damaged one byte at a time; the offsets in the damage
 * table count into it, so a change of its layout moves them.
 */
#include "engine/blit/LumoCompiledImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/blit/LumoBlit.h"
#include "support/Errors.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes GetBytes(const LumoCompiledImage& image) { return {image.GetBytes().begin(), image.GetBytes().end()}; }

/// One row, a character for each pixel and '.' for a transparent one. The mask is set past the width.
LumoCompiledImage CompileRow(const std::string& row, int depth = 8) {
    const auto width = static_cast<int>(row.size());
    // The mask has a bit for each pixel, highest bit first, set where the pixel is opaque: pixel
    // 11 is 0x10 of byte 1. Every byte of a pixel is the same character, so equal pixels stay
    // equal at each depth.
    Bytes pixels, bits(row.size() / 8 + 4, 0xFF);
    for (int x = 0; x < width; ++x) {
        pixels.insert(pixels.end(), depth / 8, row[x]);
        if (row[x] == '.') bits[x / 8] ^= 0x80 >> x % 8;
    }
    return LumoCompiledImage::Compile({pixels.data(), width, 1, depth, width * depth / 8},
                                      LumoPixelBuffer{bits.data(), width, 1, 1, 0});
}

/// The records of an image of one row, with their lengths in pixels.
std::string Describe(const LumoCompiledImage& image) {
    constexpr const char* kNames[] = {"skip ", "fill ", "copy ", "group "};
    std::string text;
    const auto add = [&](LumoCompCode code, int bytes) {
        text += kNames[static_cast<int>(code)] + std::to_string(bytes * 8 / image.GetDepth()) + ", ";
    };
    int end = 0;
    for (const LumoCompRun& run : image.GetRuns()) {
        // Starts and counts are in bytes, and a skip is worked out from the gap between runs: 18
        // bytes at depth 16 read as skip 9.
        if (run.start > end) add(LumoCompCode::Skip, run.start - end);
        add(run.code, run.count);
        end = run.start + run.count;
    }
    return text + "end";
}

// clang-format off
const Bytes kEveryRecord = {
    1, 0, 23, 0, 23, 0, 8, 0,  0, 0, 0, 0,  16, 0, 0, 0,
    0, 0, 0, 0,  1, 0, 8, 0,  'A', 'A', 'A', 'A',                       // 16: fill
    0, 0, 0, 0,  2, 0, 3, 0,  'B', 'C', 'D',                            // 28: copy
    1, 0, 0, 0,  0,  0, 0, 9, 0,                                        // 39: skip
    0, 0, 0, 0,  3, 0, 8, 0,  2, 0, 0, 0,  'E', 0, 'F', 0, 0, 0, 0, 0,  // 48: group, past the width
    0, 255, 0, 255, 255, 255, 255, 255,
    0, 0, 0, 0,  4, 0,                                                  // 76: end
};
// clang-format on

TEST(LumoCompiledImageTest, CompilesToTheStoredBytes) {
    uint8_t pixels[] = {5, 7, 9, 9};
    // The header is height, width, row pitch, depth and a zero prefix, then an offset for the row.
    // A record's four-byte prefix counts the zeros after it that bring the code to a multiple of
    // four: the copy ends at 26 and the next prefix at 30, so two zeros put the end code at 32.
    // The two 9s are padding of the row and are not stored.
    EXPECT_EQ(
        GetBytes(LumoCompiledImage::Compile({pixels, 2, 1, 8, 4})),
        (Bytes{1, 0, 2, 0, 4, 0, 8, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 5, 7, 2, 0, 0, 0, 0, 0, 4, 0}));
    EXPECT_EQ(GetBytes(LumoCompiledImage::Compile({pixels, 2, 0, 16, 4})),
              (Bytes{0, 0, 2, 0, 4, 0, 16, 0, 0, 0, 0, 0}));
    // The group covers pixels 20 to 27 of a row of 23. In it an opaque pixel has 0 in the mask,
    // while a transparent one, or one past the width, has 0 for its colour and 255 in the mask.
    EXPECT_EQ(GetBytes(CompileRow("AAAAAAAABCD.........E.F")), kEveryRecord);
}

TEST(LumoCompiledImageTest, ChoosesTheSameRecordsAtEveryDepth) {
    const std::string kLead(25, '.');
    // Seven equal pixels stay in a copy, eight make a fill. A transparent tail leaves no skip, and
    // groups are counted in eights even in a shorter row such as A.B.
    const std::pair<std::string, std::string> kCases[] = {
        {std::string(70, '.'), "end"},
        {"AAAAAAAAAB", "fill 9, copy 1, end"},
        {"AAAAAAAB", "copy 8, end"},
        {"AAAAAAAABBBBBBBBB", "fill 8, fill 9, end"},
        {"ABCCCCCCCC", "copy 2, fill 8, end"},
        {"ABCD......", "copy 4, end"},
        {"A.B", "group 8, end"},
        {".A", "group 8, end"},
        {"A.B.C.D.E.F.G.H.IJ", "group 16, copy 2, end"},
        {"ABCDEFGH.I.J", "copy 8, group 8, end"},
        {"ABCDEFGH.IJKLMNO", "copy 8, skip 1, copy 7, end"},
        {std::string(33, 'A'), "fill 33, end"},
        // Fills and groups start only within a word of 32 pixels; once open, a fill goes on.
        {kLead + "AAAAAAAA", "skip 25, copy 8, end"},
        {kLead + "AAAAAAAAAAAAAAA", "skip 25, copy 7, fill 8, end"},
        {kLead + "A.B", "skip 25, copy 1, skip 1, copy 1, end"},
        // ... and may start at the last pixel from which eight fit in the word.
        {"ABCDEFGHIJKLMNOPQRSTUVWX" + std::string(8, 'I'), "copy 24, fill 8, end"},
        {"ABCDEFGHIJKLMNOPQRSTUVWX.A......", "copy 24, group 8, end"},
        {std::string(64, '.') + "A", "skip 64, copy 1, end"},
    };
    for (const auto& [row, records] : kCases)
        for (const int depth : {8, 16, 32})
            EXPECT_EQ(Describe(CompileRow(row, depth)), records) << row << " at " << depth;
}

TEST(LumoCompiledImageTest, RefusesSourcesAndMasksThatDoNotFit) {
    uint8_t pixels[8] = {};
    for (const LumoPixelBuffer source :
         {LumoPixelBuffer{nullptr, 2, 1, 8, 4}, {pixels, 2, 1, 4, 4}, {pixels, 2, 1, 24, 8}, {pixels, 2, 1, 8, 32768}})
        EXPECT_LUMO_ERROR(BadCompilerSource, LumoCompiledImage::Compile(source));
    for (const LumoPixelBuffer mask :
         {LumoPixelBuffer{nullptr, 2, 1, 1, 4}, {pixels, 2, 1, 4, 4}, {pixels, 3, 1, 1, 4}, {pixels, 2, 2, 1, 4}})
        EXPECT_LUMO_ERROR(BadCompilerMask, LumoCompiledImage::Compile({pixels, 2, 1, 8, 4}, mask));
}

TEST(LumoCompiledImageTest, RefusesADamagedImage) {
    // Width 19 is one short of where the skip ends, at 20. A 1 at offset 35, the high byte of the
    // copy's count, turns 3 into 259.
    const struct {
        const char* fault;
        size_t offset;
        uint8_t value;
    } kCases[] = {
        {"more rows than the table", 0, 2},
        {"negative height", 1, 0x80},
        {"group too far past the width", 2, 21},
        {"skip past the width", 2, 19},
        {"negative width", 3, 0x80},
        {"unknown depth", 6, 24},
        {"half a pixel", 6, 16},
        {"table prefix", 8, 1},
        {"row offset", 12, 28},
        {"unknown code", 20, 5},
        {"empty fill", 22, 0},
        {"copy past the end", 35, 1},
        {"prefix", 39, 0},
        {"group's word count", 56, 3},
        {"no end", 80, 0},
    };
    for (const auto& row : kCases) {
        Bytes bytes = kEveryRecord;
        bytes[row.offset] = row.value;
        EXPECT_LUMO_ERROR(BadFormat, LumoCompiledImage::Load(bytes)) << row.fault;
    }
    // Longer sizes are filled up with zeros, so bytes after the end record must be refused just
    // like a cut image.
    for (size_t size = 0; size <= kEveryRecord.size() + 4; ++size) {
        Bytes bytes = kEveryRecord;
        bytes.resize(size);
        EXPECT_EQ(ErrorOf([&] { LumoCompiledImage::Load(bytes); }).has_value(), size != kEveryRecord.size()) << size;
    }
}

TEST(LumoCompiledImageTest, WhateverLoadsDrawsInsideItsWidth) {
    for (size_t offset = 0; offset < kEveryRecord.size(); ++offset) {
        for (int value = 0; value < 256; ++value) {
            Bytes bytes = kEveryRecord;
            bytes[offset] = static_cast<uint8_t>(value);
            std::optional<LumoCompiledImage> image;
            if (ErrorOf([&] { image = LumoCompiledImage::Load(bytes); })) continue;

            const int width = image->GetWidth();
            // The target is 64 pixels wider than the clip, so a write just past the image's width
            // changes a guard byte from 0x55 instead of leaving the buffer.
            Bytes row(width + 64, 0x55);
            LumoBlit::Play(*image, {0, 0, width, 1}, {row.data(), width + 64, 1, 8, width + 64}, 0, 0);
            ASSERT_EQ(Bytes(row.begin() + width, row.end()), Bytes(64, 0x55)) << offset << " = " << value;
        }
    }
}

}  // namespace
