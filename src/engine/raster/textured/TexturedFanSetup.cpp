#include "engine/raster/textured/TexturedFanSetup.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "engine/raster/textured/GouraudEdge.h"
#include "engine/raster/textured/PerspectiveEdge.h"
#include "engine/raster/textured/TexturedSpanBatch.h"

namespace {

using namespace textured;

/// Turns a texture coordinate into texels times 1/w. It is first nudged toward zero, so that a polygon that ends
/// exactly on the texture's far side does not wrap round to the near one.
float PrepareCoordinate(float coordinate, uint32_t texels, float invW) {
    constexpr double kNudge = 0.0001;
    if (coordinate != 0) coordinate = static_cast<float>(coordinate - std::copysign(kNudge, coordinate));
    return static_cast<float>(static_cast<double>(texels) * coordinate * invW);
}

/// Cuts triangles into spans. Only the kind of edge matters to that, so two of these serve all members.
template <class Edge>
class TriangleWalker {
public:
    TriangleWalker(TexturedMember member, const TexturedSpanContext& context)
        : target_(context.target), format_(member.format), batch_(member, context) {}

    void Draw(const Lumo3DVertex* top, const Lumo3DVertex* middle, const Lumo3DVertex* bottom) {
        // Not a stable sort: which of two vertices on one row comes first shows in the pixels.
        if (middle->y < top->y) std::swap(top, middle);
        if (bottom->y < top->y) std::swap(top, bottom);
        if (bottom->y < middle->y) std::swap(middle, bottom);

        Edge longEdge = MakeEdge(*top, *bottom);
        const bool longIsLeft = ToCell(top->x + 0.5) == ToCell(middle->x + 0.5)
                                    ? bottom->x < middle->x
                                    : top->x + (double{middle->y} - top->y) * longEdge.xStep < middle->x;

        for (const auto& [upper, lower] : {std::pair(top, middle), std::pair(middle, bottom)}) {
            Edge shortEdge = MakeEdge(*upper, *lower);
            DrawRows(shortEdge.firstRow, shortEdge.lastRow, longIsLeft ? longEdge : shortEdge,
                     longIsLeft ? shortEdge : longEdge);
        }
        // The next triangle may overlap this one, and must then find its depths.
        batch_.Flush();
    }

private:
    static constexpr bool kGouraud = std::is_same_v<Edge, GouraudEdge>;

    Edge MakeEdge(const Lumo3DVertex& upper, const Lumo3DVertex& lower) const {
        Edge edge;
        if constexpr (kGouraud) {
            edge.Setup(upper, lower, ChannelBits(format_));
        } else {
            edge.Setup(upper, lower);
        }
        return edge;
    }

    void DrawRows(int row, int end, Edge& left, Edge& right) {
        if (const int above = std::min(end, 0) - row; above > 0) {
            left.Step(above);
            right.Step(above);
            row += above;
        }
        for (end = std::min(end, target_.height); row < end; ++row) {
            if (left.x < right.x) DrawRow(row, left, right);
            left.Step();
            right.Step();
        }
    }

    void DrawRow(int row, const Edge& left, const Edge& right) {
        const int leftColumn = ToCell(left.x);
        const int rightColumn = ToCell(right.x);
        const int end = std::min(rightColumn, target_.width);
        int first = std::max(leftColumn, 0);
        if (first >= end) return;

        const Divisor length(rightColumn - leftColumn);
        const auto across = [&](Ramp from, Ramp to) {
            return Ramp{from.value, static_cast<uint32_t>(length.Divide(static_cast<int32_t>(to.value - from.value)))};
        };

        TexturedSpan& span = batch_.Next();
        span.z = {left.z.value, static_cast<uint32_t>(length.Divide(int64_t{right.z.value} - left.z.value))};
        if (target_.depths) {
            first = SkipHidden(span.z, row, leftColumn, first, end);
            if (first == end) return;
        }
        span.u = across(left.u, right.u);
        span.v = across(left.v, right.v);
        span.invW = across(left.invW, right.invW);
        if constexpr (kGouraud) {
            for (size_t i = 0; i < span.light.size(); ++i) span.light[i] = across(left.light[i], right.light[i]);
        } else {
            span.light = {};
        }
        batch_.Add(row, leftColumn, first, end);
    }

    /// The first column from `first` on that passes the depth test, else `end`. `z` starts at the column `origin`.
    int SkipHidden(Ramp z, int row, int origin, int first, int end) const {
        const uint16_t* depths = target_.depths + ptrdiff_t{row} * target_.width;
        for (z.Advance(first - origin); first < end && z.value >> kDepthToEntryShift >= depths[first]; z.Advance(1))
            ++first;
        return first;
    }

    const Target target_;
    const TexturedFormat format_;
    TexturedSpanBatch batch_;
};

template <class Edge>
void DrawFan(TexturedMember member, const TexturedSpanContext& context, std::span<const Lumo3DVertex> fan) {
    TriangleWalker<Edge> walker(member, context);
    for (size_t i = 1; i + 1 < fan.size(); ++i) walker.Draw(&fan[0], &fan[i], &fan[i + 1]);
}

}  // namespace

void TexturedFanSetup(TexturedMember member, const TexturedSpanContext& context, std::span<Lumo3DVertex> fan) {
    const auto isPlaced = [member](const Lumo3DVertex& vertex) {
        return std::isfinite(vertex.x) && std::isfinite(vertex.y) && (!member.zBuffer || std::isfinite(vertex.z));
    };
    if (fan.size() < 2 || !std::all_of(fan.begin(), fan.end(), isPlaced)) return;

    for (Lumo3DVertex& vertex : fan) {
        vertex.u = PrepareCoordinate(vertex.u, context.texture.uMask + 1, vertex.invW);
        vertex.v = PrepareCoordinate(vertex.v, context.texture.vMask + 1, vertex.invW);
    }
    if (member.lighting == TexturedLighting::Gouraud) {
        DrawFan<GouraudEdge>(member, context, fan);
    } else {
        DrawFan<PerspectiveEdge>(member, context, fan);
    }
}
