#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/blit/LumoUnaligned.h"

/// The raw value of pixel `x` of a row at 1, 4, 8, 16 or 32 bits.
inline std::uint32_t LumoReadPixelValue(const std::uint8_t* row, int x, int depth) {
    const std::size_t bit = static_cast<std::size_t>(x) * depth;
    const std::uint8_t* first = row + bit / 8;
    if (depth <= 8) return *first >> (8 - depth - bit % 8) & ((1u << depth) - 1);
    return depth == 16 ? LumoLoadUnaligned<std::uint16_t>(first) : LumoLoadUnaligned<std::uint32_t>(first);
}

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

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    /// The raw value of a pixel that the buffer contains.
    std::uint32_t GetValue(int x, int y) const { return LumoReadPixelValue(GetRow(y), x, depth); }
};
