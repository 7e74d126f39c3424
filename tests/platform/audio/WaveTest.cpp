/*
 * Checks the wave parser on images spelled out as hex text, and the writer against the same text.
 * The strings below are joined into whole, reordered or damaged images.
 */
#include "platform/audio/Wave.h"

#include <gtest/gtest.h>

#include "sample/writers/WaveWriter.h"
#include "support/Files.h"

namespace platform {
namespace {

// The size here is zero and the image still parses, so the parser does not rely on it.
const std::string kRiff = "'RIFF' 00000000 'WAVE'";
const std::string kFormat = "'fmt ' 10000000 0100 0200 112b0000 44ac0000 0400 1000";
const std::string kData = "'data' 04000000 01020304";
constexpr WaveFormat kStereo{.sampleRate = 11025, .bitsPerSample = 16, .channels = 2};

TEST(WaveTest, WriterGivesTheCanonicalImage) {
    // The size 0x28 is 40: 4 for 'WAVE', 24 for the format chunk and 12 for the data chunk.
    EXPECT_EQ(sample::WriteWave(kStereo, Hex("01020304")), Hex("'RIFF' 28000000 'WAVE'" + kFormat + kData));
}

TEST(WaveTest, WalksChunksByTheirSizes) {
    const struct {
        std::string chunks;
        // 12 bytes of header, 24 of format chunk and 8 of data header give 44. The LIST chunk
        // holds the text 'data' to mislead a plain search, and its odd size of 5 is padded to 6:
        // 44 + 8 + 6 = 58.
        size_t dataOffset;
    } cases[] = {
        {kFormat + kData, 44},
        {"'fmt ' 12000000 0100 0200 112b0000 44ac0000 0400 1000 0000" + kData, 46},
        {kFormat + "'LIST' 05000000 'data' 00 00" + kData, 58},
        {kData + kFormat, 20},
        {kFormat + kData + "'junk' ffffffff", 44},
    };
    for (const auto& test : cases) {
        const auto layout = ParseWave(Hex(kRiff + test.chunks));
        ASSERT_TRUE(layout) << test.chunks;
        EXPECT_EQ(layout->format, kStereo);
        EXPECT_EQ(layout->dataOffset, test.dataOffset);
        EXPECT_EQ(layout->dataSize, 4U);
    }
}

TEST(WaveTest, RefusesDamage) {
    // The LIST size is 0xFFFFFFF8: with the 8 bytes of chunk header added, 32-bit arithmetic would
    // wrap to zero and never advance.
    for (const std::string& image : {
             "'RIFX' 00000000 'WAVE'" + kFormat + kData,
             "'RIFF' 00000000 'AVI '" + kFormat + kData,
             kRiff + kData,
             kRiff + "'LIST' f8ffffff" + kFormat + kData,
             kRiff + "'fmt ' 0e000000 0100 0200 112b0000 44ac0000 0400" + kData,
             kRiff + "'fmt ' 10000000 0100 0000 112b0000 44ac0000 0400 1000" + kData,
             kRiff + "'fmt ' 10000000 0100 0200 00000000 44ac0000 0400 1000" + kData,
             kRiff + "'fmt ' 10000000 0100 0200 112b0000 44ac0000 0400 0000" + kData,
         })
        EXPECT_FALSE(ParseWave(Hex(image))) << image;

    // Every shorter image is tried, from 47 bytes down to none.
    for (Bytes image = Hex(kRiff + kFormat + kData); !image.empty();) {
        image.pop_back();
        EXPECT_FALSE(ParseWave(image)) << image.size();
    }
}

}  // namespace
}  // namespace platform
