#pragma once

#include <cstddef>
#include <cstdint>

/// A view of somebody's pixels, rows from the top down. Pixels smaller than a byte start at its most significant end.
struct LumoPixelBuffer {
    std::uint8_t* pixels = nullptr;  ///< None when the owner has no pixels to show.
    int width = 0;
    int height = 0;
    int depth = 0;  ///< Bits per pixel.
    int rowBytes = 0;

    std::uint8_t* GetRow(int y) const { return pixels + std::ptrdiff_t{y} * rowBytes; }

    /// The byte in which a pixel starts.
    std::uint8_t* GetAddress(int x, int y) const { return GetRow(y) + std::ptrdiff_t{x} * depth / 8; }
};
