#pragma once

#include "engine/raster/textured/PerspectiveEdge.h"
#include "engine/raster/textured/TexturedSpanContext.h"

/// What a `PerspectiveEdge` carries, and the diffuse and the specular light of the vertices.
struct GouraudEdge : TexturedEdge<textured::kGouraudQuantities> {
    /// A level is the top `channelBits` bits of a vertex's channel.
    void Setup(const Lumo3DVertex& upper, const Lumo3DVertex& lower, int channelBits) {
        using namespace textured;
        const Divisor rows = TexturedEdge::Setup(upper, lower);
        const Light from = ExtractVertexColors(upper, channelBits);
        const Light to = ExtractVertexColors(lower, channelBits);
        // Unrolled, which made 50-pixel Gouraud triangles 1 to 2% quicker at 256 bits.
#pragma GCC unroll 6
        for (size_t i = 0; i < from.size(); ++i)
            ramps[kLight + i] =
                rows.Spread(from[i] << kLevelBits, static_cast<int32_t>((to[i] - from[i]) << kLevelBits));
    }
};
