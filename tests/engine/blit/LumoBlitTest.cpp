#include "engine/blit/LumoBlit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "engine/blit/LumoBlendTables.h"
#include "engine/blit/LumoCompiledImage.h"
#include "engine/blit/LumoPixelState.h"
#include "engine/blit/LumoSpans.h"
#include "engine/core/LumoScope.h"
#include "support/Errors.h"
#include "support/InstructionSets.h"

namespace {

/// Pixels in a block of exactly their size, so that a sanitizer sees any step past the last.
class Picture {
public:
    Picture(int width, int height, int depth, int rowPadding = 0)
        : shape_{nullptr, width, height, depth, (width * depth + 7) / 8 + rowPadding},
          bytes_(static_cast<size_t>(shape_.rowBytes * height - rowPadding)) {}

    LumoPixelBuffer GetBuffer() {
        LumoPixelBuffer buffer = shape_;
        buffer.pixels = bytes_.data();
        return buffer;
    }
    LumoRect GetBounds() const { return {0, 0, shape_.width, shape_.height}; }
    std::vector<uint8_t>& GetBytes() { return bytes_; }

    uint32_t Get(int x, int y) {
        const uint8_t* const address = GetBuffer().GetAddress(x, y);
        if (shape_.depth == 1) return *address >> (7 - x % 8) & 1;
        if (shape_.depth == 4) return x % 2 ? *address & 15 : *address >> 4;
        uint32_t value = 0;
        std::memcpy(&value, address, shape_.depth / 8);
        return value;
    }
    void Set(int x, int y, uint32_t value) { std::memcpy(GetBuffer().GetAddress(x, y), &value, shape_.depth / 8); }

private:
    LumoPixelBuffer shape_;
    std::vector<uint8_t> bytes_;
};

class LumoBlitTest : public testing::Test {
protected:
    LumoBlitTest() {
        for (LumoTranslatorEntry& entry : entries_) entry = {Byte(31), Byte(31), Byte(31)};
        for (uint8_t& index : table555_) index = Byte(255);
    }

    int Between(int low, int high) { return low + static_cast<int>(random_() % (high - low + 1)); }
    uint8_t Byte(int high) { return static_cast<uint8_t>(Between(0, high)); }

    Picture MakeNoise(int width, int height, int depth) {
        Picture picture(width, height, depth, 4 * Between(0, 2));
        for (uint8_t& byte : picture.GetBytes()) byte = Byte(255);
        return picture;
    }

    /// Stretches of the key, of one colour, of noise and of speckles: every kind of record, long and short.
    void AddRuns(Picture& picture, uint32_t key) {
        const LumoRect bounds = picture.GetBounds();
        for (int y = 0; y < bounds.bottom; ++y) {
            for (int x = 0; x < bounds.right;) {
                const int kind = Between(0, 3);
                const uint32_t color = picture.Get(x, y);
                for (const int end = std::min(bounds.right, x + Between(1, Between(0, 1) ? 12 : 90)); x < end; ++x) {
                    if (kind == 0 || (kind == 1 && Between(0, 1))) picture.Set(x, y, key);
                    if (kind == 2) picture.Set(x, y, color);
                }
            }
        }
    }

    uint32_t Blend(int depth, uint32_t a, uint32_t b, uint32_t level) const {
        const auto mix = [level](uint32_t source, uint32_t target) {
            return (source * (15 - level) + target * level) / 15;
        };
        const auto field = [&](int shift, uint32_t bits) { return mix(a >> shift & bits, b >> shift & bits) << shift; };
        if (depth == 32) return (b & 0xFF000000) | field(16, 255) | field(8, 255) | field(0, 255);
        if (depth == 16)
            return (LumoUse565 ? field(11, 31) | field(6, 31) : field(10, 31) | field(5, 31)) | field(0, 31);
        const LumoTranslatorEntry s = entries_[a], t = entries_[b];
        return table555_[mix(s.red, t.red) * 1024 + mix(s.green, t.green) * 32 + mix(s.blue, t.blue)];
    }

    struct Draw {
        LumoRect rect;
        int x;
        int y;
        std::optional<uint32_t> key;
        std::optional<int> level;
        Picture* mask;
    };

    /// What every kernel and player must come to.
    void DrawPixelByPixel(Picture& source, Picture& target, const Draw& draw) const {
        for (int y = draw.rect.top; y < draw.rect.bottom; ++y) {
            for (int x = draw.rect.left; x < draw.rect.right; ++x) {
                const LumoPoint to{draw.x + x - draw.rect.left, draw.y + y - draw.rect.top};
                if (!source.GetBounds().Contains(LumoPoint{x, y}) || !target.GetBounds().Contains(to)) continue;
                const uint32_t pixel = source.Get(x, y);
                const int maskDepth = draw.mask ? draw.mask->GetBuffer().depth : 0;
                if (pixel == draw.key || (maskDepth == 1 && !draw.mask->Get(x, y))) continue;
                const int level = maskDepth == 4 ? static_cast<int>(draw.mask->Get(x, y)) : draw.level.value_or(-1);
                target.Set(to.x, to.y,
                           level < 0 ? pixel : Blend(source.GetBuffer().depth, pixel, target.Get(to.x, to.y), level));
            }
        }
    }

    static LumoCompiledImage Compile(Picture& picture, std::optional<uint32_t> key) {
        const LumoCompiledImage image =
            LumoCompiledImage::Compile(picture.GetBuffer(), [&](int y, std::span<uint8_t> bits) {
                for (int x = 0; x < picture.GetBounds().right; ++x)
                    if (picture.Get(x, y) != key) bits[x / 8] |= 0x80 >> x % 8;
            });
        return LumoCompiledImage::Load({image.GetBytes().begin(), image.GetBytes().end()});
    }

    /// One random picture, drawn somewhere by its kernel and by its player.
    void CheckRandomDraw(int depth, int maskDepth, bool blended) {
        const int width = Between(1, 150), height = Between(1, 4);
        Picture source = MakeNoise(width, height, depth);
        Picture mask = MakeNoise(width, height, std::max(maskDepth, 1));
        const uint32_t key = source.Get(0, 0);
        AddRuns(source, key);

        // Whole and flush with the destination's last byte; whole; or any part, anywhere.
        const int placing = Between(0, 3);
        Draw draw{source.GetBounds(), Between(0, 9), Between(0, 2), key, std::nullopt, maskDepth ? &mask : nullptr};
        Picture expected = MakeNoise(draw.x + width + placing, draw.y + height + placing, depth);
        if (placing >= 2) {
            draw.rect = LumoRect::At(Between(-5, width), Between(-1, height - 1), Between(0, 160), Between(1, 5));
            draw.x = Between(-40, 40);
            draw.y = Between(-1, 2);
        }
        if (blended) draw.level = Between(0, 15);
        if (Between(0, 4) == 0) draw.key.reset();

        Picture copied = expected, played = expected;
        DrawPixelByPixel(source, expected, draw);
        const LumoPixelBuffer maskBuffer = mask.GetBuffer();
        const LumoBlitOptions options{draw.level, maskDepth ? &maskBuffer : nullptr};
        const LumoScopedValue videoMemory(LumoVideoMemoryDepth, Between(0, 2) == 0 ? depth : 0);

        LumoBlit::Copy(source.GetBuffer(), draw.rect, copied.GetBuffer(), draw.x, draw.y, draw.key, options);
        ASSERT_EQ(copied.GetBytes(), expected.GetBytes()) << "kernel";
        LumoBlit::Play(Compile(source, draw.key), draw.rect, played.GetBuffer(), draw.x, draw.y, options);
        ASSERT_EQ(played.GetBytes(), expected.GetBytes()) << "player";
    }

private:
    std::mt19937 random_{1};
    std::array<LumoTranslatorEntry, 256> entries_;
    std::array<uint8_t, 32768> table555_;
    LumoScopedValue<const LumoTranslatorEntry*> currentEntries_{LumoCurrentTranslatorEntries, entries_.data()};
    LumoScopedValue<const uint8_t*> currentTable_{LumoCurrentColorTable555, table555_.data()};
};

TEST_F(LumoBlitTest, EveryKernelAndPlayerGivesThePixelsOfAPlainLoop) {
    constexpr std::pair<int, bool> kFormats[] = {{8, false}, {16, false}, {16, true}, {32, false}};
    ForEachInstructionSet([&] {
        for (const auto& format : kFormats) {
            const LumoScopedValue layout(LumoUse565, format.second);
            for (const int maskDepth : {0, 1, 4}) {
                for (int round = 0; round < 200; ++round) {
                    ASSERT_NO_FATAL_FAILURE(CheckRandomDraw(format.first, maskDepth, round % 2))
                        << format.first << " bits, 5-6-5 " << format.second << ", mask " << maskDepth << ", round "
                        << round;
                }
            }
        }
    });
}

// The wide loops divide by multiplying, which must hold for every sum.
TEST_F(LumoBlitTest, BlendsEveryPairOfBytesExactly) {
    Picture source(256, 256, 32), under(256, 256, 32);
    for (uint32_t y = 0; y < 256; ++y) {
        for (uint32_t x = 0; x < 256; ++x) {
            source.Set(x, y, x * 0x01010101);
            under.Set(x, y, y * 0x01010101);
        }
    }
    for (int level = 0; level <= 15; ++level) {
        Picture expected = under;
        DrawPixelByPixel(source, expected, {source.GetBounds(), 0, 0, std::nullopt, level, nullptr});
        if (level == 5) {
            EXPECT_EQ(expected.Get(200, 100), 0x64A6A6A6u);
        }
        ForEachInstructionSet([&] {
            Picture target = under;
            LumoBlit::Copy(source.GetBuffer(), source.GetBounds(), target.GetBuffer(), 0, 0, std::nullopt, {level});
            EXPECT_TRUE(target.GetBytes() == expected.GetBytes()) << "level " << level;
        });
    }
}

TEST_F(LumoBlitTest, ReadsEveryPixelOfACompiledImage) {
    for (const int depth : {8, 16, 32}) {
        Picture picture = MakeNoise(131, 20, depth);
        const uint32_t key = picture.Get(0, 0);
        AddRuns(picture, key);
        const LumoCompiledImage image = Compile(picture, key);
        for (int y = -1; y <= 20; ++y) {
            for (int x = -1; x <= 131; ++x) {
                const bool opaque = picture.GetBounds().Contains(LumoPoint{x, y}) && picture.Get(x, y) != key;
                ASSERT_EQ(LumoCompReadPixel(image, x, y), opaque ? std::optional(picture.Get(x, y)) : std::nullopt)
                    << depth << " bits at " << x << ", " << y;
            }
        }
    }
}

TEST_F(LumoBlitTest, APlainCopyMayOverlapItsSource) {
    for (const LumoPoint shift : {LumoPoint{3, 2}, {-3, -2}, {5, 0}, {-5, 0}, {0, 1}}) {
        Picture picture = MakeNoise(40, 9, 16), source = picture, expected = picture;
        DrawPixelByPixel(source, expected, {source.GetBounds(), shift.x, shift.y, std::nullopt, std::nullopt, nullptr});
        LumoBlit::Copy(picture.GetBuffer(), picture.GetBounds(), picture.GetBuffer(), shift.x, shift.y);
        EXPECT_EQ(picture.GetBytes(), expected.GetBytes()) << shift.x << ", " << shift.y;
    }
}

TEST_F(LumoBlitTest, RefusesAMaskThatDoesNotCoverTheSourceRectangle) {
    Picture source = MakeNoise(16, 4, 8), target(8, 2, 8), narrow(15, 4, 1), low(16, 3, 4);
    const LumoCompiledImage image = Compile(source, std::nullopt);
    for (const LumoPixelBuffer mask : {narrow.GetBuffer(), low.GetBuffer(), LumoPixelBuffer{nullptr, 16, 4, 1, 4}}) {
        EXPECT_LUMO_ERROR(BadCompilerMask, LumoBlit::Copy(source.GetBuffer(), source.GetBounds(), target.GetBuffer(), 0,
                                                          0, 0, {.mask = &mask}));
        EXPECT_LUMO_ERROR(BadCompilerMask,
                          LumoBlit::Play(image, source.GetBounds(), target.GetBuffer(), 0, 0, {.mask = &mask}));
    }
    const LumoPixelBuffer mask = narrow.GetBuffer();
    EXPECT_NO_THROW(LumoBlit::Play(image, {0, 0, 15, 4}, target.GetBuffer(), 0, 0, {.mask = &mask}));
}

TEST(LumoClipRectsTest, MovesBothRectanglesTogetherAndSurvivesAnyNumbers) {
    const struct {
        LumoRect source;
        LumoPoint at;
        std::optional<std::pair<LumoPoint, LumoRect>> expected;
    } kCases[] = {
        {{0, 0, 30, 20}, {0, 0}, {{{10, 10}, {10, 10, 30, 20}}}},
        {{-4, -2, 99, 99}, {20, 20}, {{{0, 0}, {24, 22, 50, 40}}}},
        {{INT_MIN, 0, INT_MAX, 20}, {INT_MIN, 10}, {{{10, 0}, {10, 10, 30, 30}}}},
        {{0, 0, 30, 20}, {50, 10}, {}},
        {{30, 0, 40, 20}, {10, 10}, {}},
        {{9, 0, 5, 20}, {10, 10}, {}},
        {{INT_MIN, 0, 30, 20}, {INT_MAX, 10}, {}},
        {{5, 5, 30, 20}, {10, INT_MIN}, {}},
    };
    for (const auto& row : kCases) {
        SCOPED_TRACE(&row - kCases);
        LumoRect source = row.source, destination{row.at.x, row.at.y, 0, 0};
        ASSERT_EQ(LumoBlit::ClipRects(source, destination, {10, 10, 50, 40}, 30, 20), row.expected.has_value());
        if (row.expected) {
            EXPECT_EQ(std::pair(source.TopLeft(), destination), *row.expected);
        }
    }
}

TEST(LumoSpansTest, FillsWholePixelsOfVideoMemoryOnly) {
    using Bytes = std::array<uint8_t, 9>;
    const std::pair<int, Bytes> kCases[] = {
        {0, {}}, {8, {0, 1, 1, 1, 1, 1, 1, 1}}, {16, {0, 1, 2, 1, 2, 1, 2}}, {32, {0, 1, 2, 3, 4}}};
    for (const auto& [depth, expected] : kCases) {
        const LumoScopedValue videoMemory(LumoVideoMemoryDepth, depth);
        Bytes bytes{};
        LumoFillPixels(&bytes[1], 0x04030201, 7);
        EXPECT_EQ(bytes, expected) << depth;
    }
}

TEST(LumoBlendTablesTest, HoldTheWorkedValues) {
    EXPECT_EQ(LumoBlendTable16[0][9][20], 9);
    EXPECT_EQ(LumoBlendTable16[7][31][0], 16);
    EXPECT_EQ(LumoBlendTable32[10][31][0], 21);
    EXPECT_EQ(LumoBlendTable32[31][9][20], 20);
    EXPECT_EQ(LumoScaleTable32[31][31], 30);
}

}  // namespace
