#include "engine/raster/textured/TexturedFanSetup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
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

/// The cells of the target that a triangle may change.
///
/// Its rows are those of its edges, cut to the target. A row's columns lie between its edges' x truncated, and a walked
/// x strays less than a column from the corners' x while the corners lie near and the rows walked are few; beyond that,
/// the columns are not bounded here.
struct Reach {
    int firstRow;
    int endRow;
    int firstColumn;  ///< Where `near`.
    int lastColumn;   ///< Where `near`.
    bool near;

    bool IsEmpty() const { return firstRow >= endRow || (near && firstColumn > lastColumn); }
};

Reach GetReach(const Target& target, const Lumo3DVertex& a, const Lumo3DVertex& b, const Lumo3DVertex& c) {
    constexpr float kNear = 0x1p11f;
    constexpr int kMostRows = 4096;
    // A walked x strays less than this from the corners' x; a negative x truncates up by one more.
    constexpr int kStrayColumns = 1;
    const float leastX = std::min({a.x, b.x, c.x});
    const float mostX = std::max({a.x, b.x, c.x});
    Reach reach{std::max(ToCell(std::min({a.y, b.y, c.y})), 0),
                std::min(ToCell(std::max({a.y, b.y, c.y})), target.height), 0, 0, false};
    reach.near = leastX > -kNear && mostX < kNear && reach.endRow - reach.firstRow <= kMostRows;
    if (reach.near) {
        reach.firstColumn = std::max(static_cast<int>(leastX) - kStrayColumns - 1, 0);
        reach.lastColumn = std::min(static_cast<int>(mostX) + kStrayColumns, target.width - 1);
    }
    return reach;
}

/// Whether every pixel of a triangle would fail the depth test.
///
/// A depth lies between its span's ends, which lie between the corners' depths in the fixed point of the edges, less
/// the unit that their steps may lose; so where every entry that the triangle reaches is at most the entry of the least
/// of them, no pixel passes. The entries are read eight at a time, past the columns reached, which only makes the test
/// stricter; the z-buffer's slack holds what is read past the last row.
///
/// Each row bounded by the triangle's edges rather than by its box, which found ten times as many 50-pixel triangles
/// hidden when drawn front to back (1,040 of the 20,000 in a frame, against 109), was no quicker on Zen 3: flat ones
/// drawn out of order were 1 to 2% quicker, Gouraud ones 0.5 to 3% slower, and the mesh as quick. Each test waits for
/// the lines of the entries about as long as passing over a triangle saves.
bool HidesAll(const Target& target, const Reach& reach, const Lumo3DVertex& a, const Lumo3DVertex& b,
              const Lumo3DVertex& c) {
    // Depths that wrap round in the edges' steps are not bounded by their corners', and nor is the depth of a corner
    // without a number, which gives 0: the least and the most of them would leave it out, but not their sum.
    const float nearest = std::min({a.z, b.z, c.z});
    const float farthest = std::max({a.z, b.z, c.z});
    if (!target.depths || !reach.near || !(nearest >= 0 && farthest < 1 && double{farthest} - nearest < 0.5) ||
        std::isnan(a.z + b.z + c.z))
        return false;
    constexpr int64_t kLostUnits = 2;
    const auto least = static_cast<uint16_t>(
        static_cast<uint64_t>(std::max<int64_t>(ToFixed(nearest, kDepthBits) - kLostUnits, 0)) >> kDepthToEntryShift);

    using Entries [[gnu::vector_size(16)]] = uint16_t;
    using Farther [[gnu::vector_size(16)]] = int16_t;
    constexpr int kEntries = sizeof(Entries) / sizeof(uint16_t);
    const Entries bound = Entries{} + least;
    for (int row = reach.firstRow; row < reach.endRow; ++row) {
        const uint16_t* depths = target.depths + ptrdiff_t{row} * target.width;
        Farther farther{};
        for (int column = reach.firstColumn; column <= reach.lastColumn; column += kEntries) {
            Entries entries;
            std::memcpy(&entries, depths + column, sizeof(entries));
            farther |= entries > bound;
        }
        uint64_t halves[2];
        std::memcpy(halves, &farther, sizeof(halves));
        if ((halves[0] | halves[1]) != 0) return false;
    }
    return true;
}

/// Whether a triangle would change no pixel: where it lies outside the target, or behind every entry that it reaches.
bool ChangesNothing(const Target& target, const Lumo3DVertex& a, const Lumo3DVertex& b, const Lumo3DVertex& c) {
    const Reach reach = GetReach(target, a, b, c);
    return reach.IsEmpty() || HidesAll(target, reach, a, b, c);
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

void TexturedFanSetup(TexturedSpanBatch& batch, std::span<Lumo3DVertex> fan, HiddenTriangles& hidden) {
    const auto isPlaced = [](const Lumo3DVertex& vertex) { return std::isfinite(vertex.x) && std::isfinite(vertex.y); };
    if (fan.size() < 2 || !std::all_of(fan.begin(), fan.end(), isPlaced)) return;

    const textured::Texture& texture = batch.GetContext().texture;
    float nearest = std::numeric_limits<float>::infinity();
    for (Lumo3DVertex& vertex : fan) {
        vertex.u = PrepareCoordinate(vertex.u, texture.uMask + 1, vertex.invW);
        vertex.v = PrepareCoordinate(vertex.v, texture.vMask + 1, vertex.invW);
        nearest = std::min(nearest, vertex.z);
    }
    const bool tests = !hidden.ComesNearer(nearest);

    const TexturedMember& member = batch.GetMember();
    const auto draw =
        member.lighting == TexturedLighting::Gouraud ? DrawTriangle<GouraudEdge> : DrawTriangle<PerspectiveEdge>;
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        if (tests && hidden.IsDue()) {
            const bool changesNothing = ChangesNothing(batch.GetContext().target, fan[0], fan[i], fan[i + 1]);
            hidden.Record(changesNothing);
            if (changesNothing) continue;
        }
        draw(batch, member.format, &fan[0], &fan[i], &fan[i + 1]);
    }
}
