#include "engine/raster/textured/TexturedFanSetup.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "engine/raster/textured/GouraudEdge.h"
#include "engine/raster/textured/PerspectiveEdge.h"

namespace {

using namespace textured;

/// Turns a texture coordinate into texels times 1/w. It is first nudged toward zero, so that a polygon that ends
/// exactly on the texture's far side does not wrap round to the near one. On Zen 3, u and v prepared together, in two
/// lanes of doubles, changed 50-pixel triangles by -0.9 to +0.6%: noise.
float PrepareCoordinate(float coordinate, uint32_t texels, float invW) {
    constexpr double kNudge = 0.0001;
    if (coordinate != 0) coordinate = static_cast<float>(coordinate - std::copysign(kNudge, coordinate));
    return static_cast<float>(static_cast<double>(texels) * coordinate * invW);
}

template <class Edge>
Edge MakeEdge(const Lumo3DVertex& upper, const Lumo3DVertex& lower, TexturedFormat format) {
    Edge edge;
    if constexpr (std::is_same_v<Edge, GouraudEdge>) {
        edge.Setup(upper, lower, ChannelBits(format));
    } else {
        edge.Setup(upper, lower);
    }
    return edge;
}

template <class Edge>
void DrawTriangle(TexturedSpanBatch& batch, TexturedFormat format, const Lumo3DVertex* top, const Lumo3DVertex* middle,
                  const Lumo3DVertex* bottom) {
    // Not a stable sort: which of two vertices on one row comes first shows in the pixels.
    if (middle->y < top->y) std::swap(top, middle);
    if (bottom->y < top->y) std::swap(top, bottom);
    if (bottom->y < middle->y) std::swap(middle, bottom);

    // Each edge divides by its own rows. On Zen 3, a triangle's six divisions done two to an instruction were no
    // quicker on flat 50-pixel triangles (0.99 to 1.01 of the time), and 3 to 5% slower done before the sort, where
    // its mispredicted branches would not have discarded them.
    Edge longEdge = MakeEdge<Edge>(*top, *bottom, format);
    Edge upper = MakeEdge<Edge>(*top, *middle, format);
    Edge lower = MakeEdge<Edge>(*middle, *bottom, format);
    // The sides hold for the whole triangle. A sliver may get them wrong, and then draws nothing.
    const bool longIsLeft = ToCell(top->x + 0.5) == ToCell(middle->x + 0.5)
                                ? bottom->x < middle->x
                                : top->x + (double{middle->y} - top->y) * longEdge.xStep < middle->x;
    batch.AddTriangle(longEdge, upper, lower, longIsLeft);
}

}  // namespace

void TexturedFanSetup(TexturedSpanBatch& batch, std::span<Lumo3DVertex> fan) {
    const auto isPlaced = [](const Lumo3DVertex& vertex) { return std::isfinite(vertex.x) && std::isfinite(vertex.y); };
    if (fan.size() < 2 || !std::all_of(fan.begin(), fan.end(), isPlaced)) return;

    const textured::Texture& texture = batch.GetContext().texture;
    for (Lumo3DVertex& vertex : fan) {
        vertex.u = PrepareCoordinate(vertex.u, texture.uMask + 1, vertex.invW);
        vertex.v = PrepareCoordinate(vertex.v, texture.vMask + 1, vertex.invW);
    }

    const TexturedMember& member = batch.GetMember();
    const auto draw =
        member.lighting == TexturedLighting::Gouraud ? DrawTriangle<GouraudEdge> : DrawTriangle<PerspectiveEdge>;
    for (size_t i = 1; i + 1 < fan.size(); ++i) draw(batch, member.format, &fan[0], &fan[i], &fan[i + 1]);
}
