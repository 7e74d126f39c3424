#pragma once

#include <cstdint>
#include <span>

#include "engine/raster/textured/TexturedSpanContext.h"
#include "engine/raster/textured/TexturedSpans.h"

/// The divisions of the pipeline, which are the same for all members. They are done for a vector of spans at once.
namespace textured {

/// An edge's ramps, and the row that they start on.
struct EdgeRamps {
    std::span<const Ramp> ramps;
    int firstRow;
};

/// The edges along one side of a triangle: the upper one leads to the rows above `middleRow`, the lower one to the
/// rest.
struct SideRamps {
    EdgeRamps upper;
    EdgeRamps lower;
    int middleRow;
};

/// What placing a batch's spans leaves to the batch.
struct PlacedSpans {
    /// The most pixels that a span keeps, counting only the whole vectors of one that overhangs.
    int longest;
    /// A bit for each span, from the lowest, whose last vector would stick out of the target's right edge.
    uint32_t overhanging;
};

/// The divisions of one instruction set. A batch looks them up once, so that each call goes straight to them.
struct SpanSetup {
    /// Gives the spans from `first` on, which lie on successive rows from `firstRow + first` and have their counts, the
    /// ramps that lead from the left side to the right one.
    void (*interpolateRows)(TexturedSpans& spans, int first, int firstRow, const SideRamps& left,
                            const SideRamps& right);
    /// Cuts each span, which starts at its left edge's column in `columns`, down to what may be seen in `rows`, the
    /// target from the row of span 0 on: what lies outside it, and the leading run of pixels that the depth test keeps
    /// out, since the blocks count from the first pixel that passes. Finds the spans' pixels and depths, and moves
    /// their first `quantities` ramps on to the first pixel kept. Where a span starts hidden, drops every span that
    /// keeps no pixel, and moves the rest down in order. Reads up to a vector of entries past a span, which the
    /// z-buffer must have room for at its end.
    PlacedSpans (*placeSpans)(TexturedSpans& spans, std::span<const int, TexturedSpans::kRows> columns,
                              const Target& rows, int pixelBytes, int quantities);
    /// Works out the texel columns and rows of the stretch of all spans from pixel `start` to before `end`.
    void (*projectBlocks)(TexturedSpans& spans, int start, int end);
};

/// For the widest vectors that this processor has.
const SpanSetup& GetSpanSetup();

}  // namespace textured
