#pragma once

#include "engine/raster/textured/FixedPoint.h"
#include "engine/raster/textured/TexturedSpanContext.h"

/// A run of pixels on one row, with the values at its first pixel and their steps to the next.
struct TexturedSpan {
    /// Texture coordinates are divided by 1/w once for each block, counted from the first pixel, and are linear in
    /// between. What is left after the last whole block, the remainder, has a divide of its own.
    static constexpr int kBlock = 8;
    /// A span filler works on whole vectors, of this many pixels at most. Past the span's end, it stores back the
    /// pixels and depths that it found.
    static constexpr int kVector = 16;
    static constexpr int kLongest = 256;

    uint8_t* pixels;
    uint16_t* depths;
    int count;
    textured::Ramp u, v, invW, z;
    textured::Light<textured::Ramp> light;  ///< Of Gouraud members only.
};
