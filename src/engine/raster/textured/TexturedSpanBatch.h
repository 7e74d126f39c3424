#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/raster/textured/SpanFillers.h"
#include "engine/raster/textured/SpanSetup.h"

/// Gathers the rows of a triangle, and draws them with a member's span filler.
///
/// All that is irregular about a span is settled before a filler sees it, once for all members: the set-up cuts off
/// what lies outside the target or in a leading hidden run, and drops the spans left with nothing to draw, and here a
/// last vector that would stick out of the target is drawn in a roomier copy.
///
/// One batch serves a whole frame, since looking up a member's filler and set-up would cost a small triangle more than
/// its edges.
class TexturedSpanBatch {
public:
    /// Draws into the context's target with its texture, as they are when each triangle is added.
    explicit TexturedSpanBatch(const TexturedSpanContext& context) : context_(context) {}

    /// Looks up the divisions of the instruction set chosen now, and forgets the member.
    void Begin();
    /// Draws with `member` from now on; looks its filler up only when it differs from the last.
    void Use(TexturedMember member) {
        if (member != member_ || !fill_) Choose(member);
    }
    const TexturedMember& GetMember() const { return member_; }
    const TexturedSpanContext& GetContext() const { return context_; }

    /// Takes the rows of a triangle, walks its edges down them, and draws them. `upper` and `lower` are the short edges
    /// above and below the middle vertex; the long edge runs beside both.
    template <class Edge>
    void AddTriangle(Edge& longEdge, Edge& upper, Edge& lower, bool longIsLeft) {
        const textured::EdgeRamps along{longEdge.ramps, longEdge.firstRow};
        const textured::SideRamps longSide{along, along, upper.lastRow};
        const textured::SideRamps shortSide{
            {upper.ramps, upper.firstRow}, {lower.ramps, lower.firstRow}, upper.lastRow};
        left_ = longIsLeft ? &longSide : &shortSide;
        right_ = longIsLeft ? &shortSide : &longSide;

        AddRows(upper.firstRow, upper.lastRow, longIsLeft ? longEdge : upper, longIsLeft ? upper : longEdge);
        AddRows(lower.firstRow, lower.lastRow, longIsLeft ? longEdge : lower, longIsLeft ? lower : longEdge);
        Flush();
        left_ = right_ = nullptr;
    }

private:
    /// Takes the rows from `row` to before `end`, which follow those taken since the last `Flush`, and walks the edges
    /// down them. Kept out of the triangle's set-up, with both walks in it: there, its test of the edges made 50-pixel
    /// Gouraud triangles 3% slower with the pipeline held to 128 bits. On Zen 3 at 256 bits, one call for both halves
    /// of a triangle, which kept the long edge's x in a register from one to the other, was no quicker on flat 50-pixel
    /// triangles (0.99 to 1.00 of the time), and 2.5 to 4.2% slower with its edges still tested for each half.
    template <class Edge>
    [[gnu::noinline]] void AddRows(int row, int end, Edge& left, Edge& right) {
        if (const int above = std::min(end, 0) - row; above > 0) {
            left.Step(above);
            right.Step(above);
            row += above;
        }
        end = std::min(end, context_.target.height);
        // Where x lies within this reach at both ends of both edges, the exact x of every row between does too. While
        // the walked x stays under 2^23, each step's rounding moves it by at most a quarter, so that over fewer than
        // 2^20 rows it drifts by less than 2^18 and stays under 2^23, short of where `ToCell` clamps. A column is then
        // x truncated, which saves clamping it on each row.
        constexpr double kNear = 0x1p22, kMostRowsNear = 0x1p20;
        const double taken = end - row;
        const auto near = [taken](const Edge& edge) {
            return std::abs(double{edge.x}) < kNear && std::abs(edge.x + edge.xStep * taken) < kNear;
        };
        if (near(left) && near(right) && taken < kMostRowsNear) {
            WalkRows<true>(row, end, left, right);
        } else {
            WalkRows<false>(row, end, left, right);
        }
    }

    /// Takes the rows from `row` to before `end`, all of them in the target, with the edges' x at `row`.
    template <bool near, class Edge>
    [[gnu::always_inline]] void WalkRows(int row, int end, Edge& left, Edge& right) {
        const auto toCell = [](float x) { return near ? static_cast<int>(x) : textured::ToCell(x); };
        // The edges' x stay in registers while they are walked, which they would not do in the edges themselves.
        // A row's count and column are stored alone, and the rows' divisions and the placing of spans load them a
        // vector at a time, which waits for the stores to reach the cache. On Zen 3 at 256 bits, reading them lane by
        // lane there instead, each lane forwarded from its row's store, cost more than the wait: 1.3 to 1.6% slower on
        // flat 50-pixel triangles, and no quicker (0.99 to 1.01) with only the divisions reading them so.
        float leftX = left.x, rightX = right.x;
        const float leftStep = left.xStep, rightStep = right.xStep;
        const textured::Target target = context_.target;
        while (row < end) {
            const int first = spans_.size;
            const int rows = std::min(end - row, TexturedSpans::kRows - first);
            for (int span = first; span < first + rows; ++span) {
                const bool open = leftX < rightX;
                const int leftColumn = toCell(leftX);
                columns_[span] = open ? leftColumn : 0;
                spans_.counts[span] = open ? toCell(rightX) - leftColumn : 0;
                Prefetch(target, row + span - first, columns_[span]);
                leftX += leftStep;
                rightX += rightStep;
            }
            firstRow_ = row - first;
            spans_.size += rows;
            row += rows;
            if (spans_.size == TexturedSpans::kRows) Flush();
        }
        left.x = leftX;
        right.x = rightX;
    }

    void Choose(TexturedMember member);
    /// Draws the rows taken so far.
    void Flush();

    /// Stands in for the last few pixels of a row until the filler is done with them.
    struct Overhang {
        uint8_t* homePixels;
        uint16_t* homeDepths;
        int count;
        std::array<uint32_t, TexturedSpans::kVector> pixels;
        std::array<uint16_t, TexturedSpans::kVector> depths;
    };

    /// Asks for a row's first pixel and depth, which a small triangle would otherwise wait for when it is drawn.
    /// Inlined, since the compiler finds that a call of a function that only prefetches has no effect, and leaves it
    /// out. On Zen 3 at 256 bits, asking for the depth first, which the placing of spans reads first, made flat
    /// 50-pixel triangles 3.1% quicker to 1.5% slower, row by row over six runs (1.3% quicker in the median), and
    /// Gouraud ones up to 3.1% slower: too little to tell from the noise. The column is clamped so that the address
    /// lies in the target; an address worked out as an integer from the column as it is, which spared the clamp, made
    /// them no quicker (0.98 to 1.05 of the time in the median of eight runs).
    [[gnu::always_inline]] void Prefetch(const textured::Target& target, ptrdiff_t row, int column) const {
        const ptrdiff_t first = textured::Clamp(column, 0, std::max(target.width - 1, 0));
        __builtin_prefetch(target.pixels + row * target.pitch + first * pixelBytes_);
        if (target.depths) __builtin_prefetch(target.depths + row * target.width + first);
    }
    /// Leaves the span its first `kept` pixels, and makes the rest a span of its own.
    void SplitOffOverhang(int span, int kept);
    /// Has span `to` start with the values that span `from` has after some pixels.
    void AdvanceRamps(int from, int pixels, int to);

    const TexturedSpanContext& context_;
    TexturedMember member_;
    textured::SpanFiller fill_ = nullptr;  ///< None until a member is chosen after `Begin`.
    textured::SpanSetup setup_{};
    int pixelBytes_ = 1;
    int quantities_ = textured::kPerspectiveQuantities;
    int firstRow_ = 0;  ///< Of span 0.
    /// The sides of the triangle at hand, which live only as long as `AddTriangle` runs.
    const textured::SideRamps* left_ = nullptr;
    const textured::SideRamps* right_ = nullptr;
    int overhangCount_ = 0;
    std::array<int, TexturedSpans::kRows> columns_;  ///< Of the left edge.
    std::array<Overhang, TexturedSpans::kRows> overhangs_;
    TexturedSpans spans_;
};
