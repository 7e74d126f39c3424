/*
 * Checks the sample movie encoder against ffmpeg, a decoder that shares no code with this project,
 * so that a mistake made alike in the encoder and the project's own decoder cannot hide. Each test
 * writes "movie.smk", has Convert turn it into raw data in "out", and compares that byte for byte
 * with the source. An ffmpeg program must be on the path.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestMovie.h"
#include "support/Files.h"

namespace {

/// What the ffmpeg program makes of "movie.smk".
Bytes Convert(const std::string& options) {
    // With -xerror a decoding error ends the program with a failure, so status 0 also means that
    // nothing was found damaged. The -y lets a call replace the output of the one before.
    EXPECT_EQ(std::system(("ffmpeg -nostdin -v error -xerror -y -i movie.smk " + options + " out").c_str()), 0);
    return ReadFile("out");
}

TEST(MovieEncoderTest, AnotherDecoderFindsThePicturesAndPalettes) {
    // Large enough for the longest runs of blocks.
    sample::MovieSource source = PatchworkMovie(320, 240, 6);
    // A seventh picture equal to the sixth covers a frame in which nothing changes.
    source.frames.push_back(source.frames.back());
    source.palettes = {{0, TestPalette(0)}, {3, TestPalette(9)}};
    source.ringFrame = true;
    WriteFile("movie.smk", sample::EncodeMovie(source));

    Bytes expected;
    // The last 0 stands for the ring frame, which ffmpeg shows as an eighth picture: the first one
    // again, with the first palette.
    for (const int frame : {0, 1, 2, 3, 4, 5, 6, 0}) {
        const platform::MoviePalette& palette = source.palettes[frame < 3 ? 0 : 3];
        for (const uint8_t index : source.frames[frame])
            expected.insert(expected.end(), {palette[index].red, palette[index].green, palette[index].blue});
    }
    EXPECT_TRUE(Convert("-f rawvideo -pix_fmt rgb24") == expected);
}

TEST(MovieEncoderTest, AnotherDecoderFindsEveryKindOfTrack) {
    sample::MovieSource source = PatchworkMovie(8, 8, 3);
    std::mt19937 random(1);
    for (const auto& [format, packed] : {std::pair<platform::WaveFormat, bool>{{11025, 8, 1}, true},
                                         {{8000, 8, 2}, true},
                                         {{22050, 16, 1}, true},
                                         {{44100, 16, 2}, true},
                                         {{22050, 16, 2}, false}}) {
        // Dividing first keeps whole sample frames: 8000 / 3 gives 2666, times 2 bytes makes 5332.
        Bytes noise(format.sampleRate / 3 * format.BytesPerFrame());
        for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
        source.tracks.push_back({format, noise, packed});
    }
    WriteFile("movie.smk", sample::EncodeMovie(source));

    for (size_t i = 0; i < source.tracks.size(); ++i) {
        const sample::MovieTrack& track = source.tracks[i];
        // The raw format asked for is the one the samples are stored in, unsigned for 8 bits and
        // signed little-endian for 16, so nothing is converted.
        const std::string options =
            "-map 0:a:" + std::to_string(i) + (track.format.bitsPerSample == 8 ? " -f u8" : " -f s16le");
        EXPECT_TRUE(Convert(options) == track.samples) << i;
    }
}

}  // namespace
