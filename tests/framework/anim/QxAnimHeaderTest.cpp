/*
 * Checks the reading of both anim header formats against bytes written out by hand. The readers
 * get a stream that starts after the four-byte format number, and results are mostly compared by
 * writing them out again with sample::WriteAnimHeader. That writer is itself held against
 * hand-written bytes, so a comparison through it also pins the reader.
 */
#include "framework/anim/QxAnimHeader.h"

#include <gmock/gmock.h>

#include "engine/stream/LumoMemoryStream.h"
#include "sample/writers/AnimWriter.h"
#include "support/Errors.h"
#include "support/Files.h"

namespace {

using sample::Anim;

QxAnimHeader ReadFormat2(std::span<const uint8_t> header) {
    LumoMemoryStream stream(header.subspan(4));
    return QxAnimHeader::ReadFormat2(stream);
}

const Bytes& EveryField() {
    // Numbers stand high byte first: 0028 is the default duration of 40, FFFE the -2 of the first
    // image, and 01F4 the 500 of the first frame.
    static const Bytes header =
        Hex("00000002  0028 0007 0000000B  0002 0001 FFFE 0003 0004  0002"
            "0001 0000000C FFFF"  // one frame, looping, with a depth
            "0002 000001FF 0001 01F4 01 's' 01 'a' 0003 01 'h' 01 'b' 01 'e'"
            "0001 00000000  0001 00000000");
    return header;
}

TEST(QxAnimHeader, Format2IsWrittenAndReadFieldByField) {
    const QxFrameEvents events{true, true, 1, "s", {{"a", 3}}, "h", "b", "e"};
    const Anim anim{.defaultDuration = 40,
                    .defaultDepth = 7,
                    .unchanged = true,
                    .keepsDepth = true,
                    .images = {{1, -2}, {3, 4}},
                    .sequences = {{true, 65535, {{2, 500, events}}}, {.frames = sample::Frames(1, 1)}}};
    EXPECT_EQ(sample::WriteAnimHeader(anim), EveryField());
    EXPECT_EQ(sample::WriteAnimHeader(ReadFormat2(EveryField())), EveryField());
}

TEST(QxAnimHeader, Format2CutAnywhereIsABadFormat) {
    // The sizes begin at 4 because ReadFormat2 takes subspan(4), which is undefined for a shorter
    // span.
    for (size_t size = 4; size < EveryField().size(); ++size)
        EXPECT_LUMO_ERROR(BadFormat, ReadFormat2(std::span(EveryField()).first(size))) << size;
}

TEST(QxAnimHeader, WithoutImagesATextStandsInPlaceOfTheirTable) {
    const QxAnimHeader header =
        ReadFormat2(Hex("00000002 0028 0000 00000004 03 'any' 0001 0001 00000000 0009 00000000"));
    EXPECT_FALSE(header.hasImages);
    EXPECT_FALSE(header.timed);
    EXPECT_EQ(header.sequences.at(0).frames.at(0).image, 9);
}

TEST(QxAnimHeader, ASoundLosesOnlyAFinalWavExtension) {
    // The extension is matched in any case, but only with its dot and at the very end, so "wav"
    // alone stays whole.
    for (const auto& [stored, played] :
         {std::pair{"neigh.WaV", "neigh"}, {"neigh.aif", "neigh.aif"}, {"a.wav.b", "a.wav.b"}, {"wav", "wav"}}) {
        const Anim anim{.sequences = {{.frames = {{.events = {.playSound = stored}}}}}};
        EXPECT_EQ(ReadFormat2(sample::WriteAnimHeader(anim)).sequences[0].frames[0].events.playSound, played);
    }
}

TEST(QxAnimHeader, Format1HasRangesThatEndWithAStopAndABoundedNumberOfFrames) {
    const auto read = [](const Bytes& header) {
        LumoMemoryStream stream{std::span(header).subspan(4)};
        return QxAnimHeader::ReadFormat1(stream);
    };
    // A range is a first image, a last image and a zero. 4 to 5 gives images 4 and 5 with the stop
    // on 5; 2 to 1 runs backwards and gives a sequence without frames.
    const Bytes bytes = Hex("00000001 00000002  00000004 00000005 00000000  00000002 00000001 00000000");
    EXPECT_EQ(sample::WriteFormat1AnimHeader({{4, 5}, {2, 1}}), bytes);
    EXPECT_EQ(sample::WriteAnimHeader(read(bytes)),
              sample::WriteAnimHeader(
                  {.sequences = {{.frames = {{.image = 4}, {.image = 5, .events = {.stop = true}}}}, {}}}));

    EXPECT_EQ(read(sample::WriteFormat1AnimHeader({{INT32_MAX, INT32_MAX}})).sequences[0].frames.size(), 1U);
    // INT32_MIN to INT32_MAX would be 2^32 frames, a length that does not fit in 32 bits.
    EXPECT_LUMO_ERROR(BadFormat, read(sample::WriteFormat1AnimHeader({{INT32_MIN, INT32_MAX}})));
    EXPECT_LUMO_ERROR(BadFormat, read(sample::WriteFormat1AnimHeader({{1, 20000}, {1, 20000}})));
    EXPECT_LUMO_ERROR(BadFormat, read(Hex("00000001 7FFFFFFF")));
}

}  // namespace
