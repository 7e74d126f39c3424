/*
 * An 8-bit mono sound at 11,025 Hz is doubled to 22,050 Hz in place. The tests cover what is
 * converted, what is returned unchanged with success, and what is refused with a log line and left
 * as it was.
 */
#include "framework/sound/ConvertSoundSampleRate.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "sample/writers/WaveWriter.h"
#include "support/Files.h"

namespace {

using sample::WriteWave;

TEST(ConvertSoundSampleRateTest, DoublesEightBitMonoAt11025) {
    // Before each sample goes its mean with the one before, rounded down, and the first is simply
    // repeated: in hex, 10 and 21 give 18 between them, 21 and ff give 90.
    Bytes image = WriteWave({11025, 8, 1}, Hex("10 21 ff fc"));
    EXPECT_TRUE(ConvertSoundSampleRate(image, 22050));
    EXPECT_EQ(image, WriteWave({22050, 8, 1}, Hex("10 10 18 21 90 ff fd fc")));

    // With a longer format chunk and a chunk after the data, both sizes must still grow by the 2
    // added bytes, and the LIST chunk must move back whole.
    image =
        Hex("'RIFF' 30000000 'WAVEfmt ' 12000000 0100 0100 112b0000 112b0000 0100 0800 0000"
            "'data' 02000000 0003 'LIST' 00000000");
    EXPECT_TRUE(ConvertSoundSampleRate(image, 22050));
    EXPECT_EQ(image, Hex("'RIFF' 32000000 'WAVEfmt ' 12000000 0100 0100 22560000 22560000 0100 0800 0000"
                         "'data' 04000000 00000103 'LIST' 00000000"));
}

TEST(ConvertSoundSampleRateTest, PassesOtherSoundsOn) {
    const Bytes samples = Hex("01020304 05060708");
    for (const Bytes& original :
         {WriteWave({22050, 8, 1}, samples), WriteWave({11025, 16, 1}, samples), WriteWave({11025, 8, 2}, samples),
          WriteWave({8000, 8, 1}, samples), WriteWave({11025, 8, 1}, Hex("01"))}) {
        Bytes image = original;
        EXPECT_TRUE(ConvertSoundSampleRate(image, 22050));
        EXPECT_EQ(image, original);
    }
    EXPECT_EQ(ReadLog(), "");
}

TEST(ConvertSoundSampleRateTest, RefusesWhatIsNotLaidOutAsItExpects) {
    const Bytes good = WriteWave({11025, 8, 1}, Hex("01020304"));
    // Offset 19 is the top byte of the format chunk's size, which sends the search for the data
    // far past the end. Offset 40 is the low byte of the data size, which then claims 255 bytes
    // where 4 follow.
    const struct {
        size_t offset;
        std::string reason;
    } cases[] = {{0, "not a RIFF file."}, {8, "not a WAVE file."}, {12, "no 'fmt ' tag."},
                 {19, "no 'data' tag."},  {36, "no 'data' tag."},  {40, "no 'data' tag."}};
    for (const auto& test : cases) {
        Bytes damaged = good;
        damaged[test.offset] = 0xFF;
        Bytes image = damaged;
        EXPECT_FALSE(ConvertSoundSampleRate(image, 22050));
        EXPECT_EQ(image, damaged);
        EXPECT_EQ(ReadLog(), "ConvertSoundSampleRate: " + test.reason + "\n");
        // The log grows from call to call, so it is removed to let the next case compare it
        // exactly.
        std::filesystem::remove("log.txt");
    }

    Bytes image = good;
    EXPECT_FALSE(ConvertSoundSampleRate(image, 44100));
    EXPECT_EQ(ReadLog(), "ConvertSoundSampleRate: only converts 8-11 to 8-22\n");
    // Every shorter beginning of the file, down to no bytes at all, has to be refused.
    while (!image.empty()) {
        image.pop_back();
        EXPECT_FALSE(ConvertSoundSampleRate(image, 22050));
    }
}

}  // namespace
