#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

struct MovieColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    bool operator==(const MovieColour&) const = default;
};

using MoviePalette = std::array<MovieColour, 256>;

/// In pixels of the buffer; right and bottom are exclusive.
struct MovieRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const MovieRect&) const = default;
};

/// The caller's 8-bit pixels. Nothing outside `width` x `height` is ever read or written.
struct MovieBuffer {
    /// The top row.
    uint8_t* pixels = nullptr;
    /// From one row to the row below it; negative for rows that are stored from the bottom up.
    ptrdiff_t rowBytes = 0;
    int width = 0;
    int height = 0;

    uint8_t* Row(int y) const { return pixels + y * rowBytes; }
};

/// Copies `source` to the top left of `target`, every pixel as a square of four, as far as it fits.
void BlitDoubled(const MovieBuffer& source, const MovieBuffer& target);

}  // namespace platform
