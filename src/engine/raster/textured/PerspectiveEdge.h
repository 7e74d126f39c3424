#pragma once

#include "engine/raster/Lumo3DVertex.h"
#include "engine/raster/textured/FixedPoint.h"

/// Walks one edge of a triangle from its upper vertex to its lower one, a row at a time.
///
/// The edge starts with the upper vertex's values as they are, whatever the fraction of its y, and its steps drop the
/// remainder of their division; nothing corrects either.
struct PerspectiveEdge {
    int firstRow;
    int lastRow;  ///< The first row that the edge does not cover.
    float x;
    float xStep;
    textured::Ramp u, v, invW, z;

    /// The vertices' u and v are in texels times 1/w. An edge that covers no row gets zero steps.
    void Setup(const Lumo3DVertex& upper, const Lumo3DVertex& lower) {
        using namespace textured;
        firstRow = ToCell(upper.y);
        lastRow = ToCell(lower.y);
        x = upper.x;
        xStep = firstRow == lastRow ? 0 : static_cast<float>((double{lower.x} - upper.x) / (lastRow - firstRow));

        const auto ramp = [this](float from, float to, int fractionBits) {
            return MakeRamp(ToFixed(from, fractionBits),
                            static_cast<int32_t>(ToFixed(double{to} - from, fractionBits)));
        };
        u = ramp(upper.u, lower.u, kTextureBits);
        v = ramp(upper.v, lower.v, kTextureBits);
        invW = ramp(upper.invW, lower.invW, kInvWBits);
        // A depth fills all 32 bits, so its difference needs one more.
        z = MakeRamp(ToFixed(upper.z, kDepthBits), ToFixed(double{lower.z} - upper.z, kDepthBits));
    }

    /// Moves down. The rounding of x adds up from step to step, so only rows outside the target are taken in one go.
    void Step(int rows = 1) {
        x += xStep * static_cast<float>(rows);
        u.Advance(rows);
        v.Advance(rows);
        invW.Advance(rows);
        z.Advance(rows);
    }

protected:
    textured::Ramp MakeRamp(int64_t start, int64_t change) const {
        const int64_t step = firstRow == lastRow ? 0 : textured::Divisor(lastRow - firstRow).Divide(change);
        return {static_cast<uint32_t>(start), static_cast<uint32_t>(step)};
    }
};
