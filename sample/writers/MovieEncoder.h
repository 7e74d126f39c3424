#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/audio/Wave.h"
#include "platform/video/MovieBuffer.h"

namespace sample {

struct MovieTrack {
    platform::WaveFormat format{};
    /// In that format, from the start of the movie.
    std::vector<uint8_t> samples{};
    /// Stored as coded differences instead of as they are. Nothing is lost either way.
    bool packed = true;
};

/// Everything that goes into a movie.
struct MovieSource {
    enum class Rows { Plain, Interlaced, Doubled };

    /// Only whole blocks of 4 x 4 pixels are stored.
    int width = 0;
    int height = 0;
    /// The palette indices of each frame: `height` rows of `width` bytes, from the top.
    std::vector<std::vector<uint8_t>> frames{};
    /// In whole tens.
    int frameMicroseconds = 100'000;
    /// The palette that each of these frames (from 0) brings in; the first frame's is a grey ramp unless given.
    /// Channels keep their top six bits: `v` comes back as `(v & 0xFC) | v >> 6`.
    std::map<int, platform::MoviePalette> palettes{};
    /// Blocks of the first frame that hold only this index are skipped, and keep what the player's buffer holds.
    std::optional<uint8_t> backdrop{};
    bool ringFrame = false;
    /// Either of the last two has the movie shown at twice `height`.
    Rows rows = Rows::Plain;
    /// Up to seven.
    std::vector<MovieTrack> tracks{};
};

/// Encodes a Smacker ("SMK2") movie without loss, skipping the blocks that equal those of the frame before. Throws
/// `std::invalid_argument` for a source that the format cannot hold.
std::vector<uint8_t> EncodeMovie(const MovieSource& source);

}  // namespace sample
