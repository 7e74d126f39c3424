#pragma once

#include "engine/raster/textured/PerspectiveEdge.h"
#include "engine/raster/textured/TexturedSpanContext.h"

/// A `PerspectiveEdge` that also carries the diffuse and the specular light of its vertices.
struct GouraudEdge : PerspectiveEdge {
    textured::Light<textured::Ramp> light;

    /// A level is the top `channelBits` bits of a vertex's channel.
    void Setup(const Lumo3DVertex& upper, const Lumo3DVertex& lower, int channelBits) {
        using namespace textured;
        PerspectiveEdge::Setup(upper, lower);
        const Light<uint32_t> from = ExtractVertexColors(upper, channelBits);
        const Light<uint32_t> to = ExtractVertexColors(lower, channelBits);
        for (size_t i = 0; i < light.size(); ++i)
            light[i] = MakeRamp(from[i] << kLevelBits, static_cast<int32_t>((to[i] - from[i]) << kLevelBits));
    }

    void Step(int rows = 1) {
        PerspectiveEdge::Step(rows);
        for (textured::Ramp& level : light) level.Advance(rows);
    }
};
