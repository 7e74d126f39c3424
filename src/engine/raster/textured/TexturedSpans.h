#pragma once

#include <array>
#include <cstdint>

#include "engine/raster/textured/FixedPoint.h"

/// The spans of some neighbouring rows of a triangle, laid out field by field: setting them up takes a vector of spans
/// at a time, and filling them a vector of one span's pixels.
///
/// Nothing here is initialised, since that would cost more than drawing a small triangle.
///
/// On Zen 3 at 128 bits, where a broadcast from memory takes two instructions, the filler took fewer instructions with
/// two other layouts of a Gouraud span's ramps, but ran slower: the set-up storing each span's depth and light already
/// in every lane, one operand for the filler, made 50-pixel Gouraud triangles 3 to 9% slower and the 8-bit ones 8%,
/// since the stores of two vectors a ramp and a span cost more than the broadcasts; and each light ramp's value stored
/// beside its step, for one 64-bit load and two shuffles, 0 to 2% slower and the 8-bit ones 8%, since interleaving
/// them in the rows' set-up cost more than the loads saved.
struct TexturedSpans {
    static constexpr int kRows = 16;
    /// A row may be split in two.
    static constexpr int kCapacity = 2 * kRows;
    /// Texture coordinates are divided by 1/w once for each block, counted from a span's first pixel, and are linear in
    /// between. The remainder after the last whole block has a divide of its own.
    static constexpr int kBlock = 8;
    /// A span filler works on whole vectors, of this many pixels at most. Past a span's end, it stores back the pixels
    /// and depths that it found.
    static constexpr int kVector = 2 * kBlock;
    /// Long spans are drawn a stretch at a time.
    static constexpr int kStretch = 16 * kVector;

    template <class T>
    using PerSpan = std::array<T, kCapacity>;

    /// A `Ramp` for each span, from pixel to pixel.
    struct alignas(64) Ramps {
        PerSpan<uint32_t> values;
        PerSpan<uint32_t> steps;

        textured::Ramp operator[](int span) const { return {values[span], steps[span]}; }
    };

    int size;
    PerSpan<int32_t> counts;
    PerSpan<uint8_t*> pixels;
    PerSpan<uint16_t*> depths;
    std::array<Ramps, textured::kGouraudQuantities> ramps;  ///< By `Quantity`, from the span's first pixel.

    // The texel column and row from the start of each block of the current stretch.
    using BlockRamps = std::array<Ramps, kStretch / kBlock>;
    BlockRamps texelColumns;
    BlockRamps texelRows;
};
