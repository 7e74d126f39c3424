#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/raster/Lumo3DVertex.h"
#include "engine/raster/textured/FixedPoint.h"

/// One edge of a triangle, from its upper vertex to its lower one, with the first `quantities` of `Quantity`.
///
/// The edge starts with the upper vertex's values as they are, whatever the fraction of its y, and its steps drop the
/// remainder of their division; nothing corrects either.
template <size_t quantities>
struct TexturedEdge {
    int firstRow;
    int lastRow;  ///< The first row that the edge does not cover.
    float x;      ///< On the current row.
    float xStep;
    std::array<textured::Ramp, quantities> ramps;  ///< From the first row.

    /// The vertices' u and v are in texels times 1/w. An edge that covers no row gets zero steps. Gives the divisor of
    /// the edge's rows, for the quantities that an edge with more of them spreads.
    textured::Divisor Setup(const Lumo3DVertex& upper, const Lumo3DVertex& lower) {
        using namespace textured;
        firstRow = ToCell(upper.y);
        lastRow = ToCell(lower.y);
        x = upper.x;
        xStep = firstRow == lastRow ? 0 : static_cast<float>((double{lower.x} - upper.x) / (lastRow - firstRow));

        const Divisor rows(lastRow - firstRow);
        const auto between = [rows](double from, double to, int fractionBits) {
            return rows.Spread(ToFixed(from, fractionBits), static_cast<int32_t>(ToFixed(to - from, fractionBits)));
        };
        Put(kU, between(upper.u, lower.u, kTextureBits));
        Put(kV, between(upper.v, lower.v, kTextureBits));
        Put(kInvW, between(upper.invW, lower.invW, kInvWBits));
        // A depth fills all 32 bits, so its difference needs one more.
        Put(kZ, rows.Spread(ToFixed(upper.z, kDepthBits), ToFixed(double{lower.z} - upper.z, kDepthBits)));
        return rows;
    }

    /// Only x is walked, because its rounding adds up from row to row; a ramp gives the value of any row directly. Rows
    /// that will not be seen may be passed in one step.
    void Step(int rows = 1) { x += xStep * static_cast<float>(rows); }

private:
    /// Stores a ramp's value and step at once. A side of 128 bits reads both in one load, which a store of each alone
    /// could not forward to, and which would then wait for them to reach the cache.
    void Put(textured::Quantity quantity, textured::Ramp ramp) {
        static_assert(sizeof(textured::Ramp) == sizeof(uint64_t) && offsetof(textured::Ramp, step) == sizeof(uint32_t));
        static_assert(std::endian::native == std::endian::little);
        const uint64_t both = uint64_t{ramp.value} | uint64_t{ramp.step} << 32;
        std::memcpy(&ramps[quantity], &both, sizeof(both));
    }
};

using PerspectiveEdge = TexturedEdge<textured::kPerspectiveQuantities>;
