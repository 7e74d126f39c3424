#pragma once

#include <span>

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

/// The divisions of one instruction set. A batch looks them up once, so that each call goes straight to them.
struct SpanSetup {
    /// Gives the spans from `first` on, which lie on successive rows from `firstRow + first` and have their counts, the
    /// ramps that lead from the left side to the right one.
    void (*interpolateRows)(TexturedSpans& spans, int first, int firstRow, const SideRamps& left,
                            const SideRamps& right);
    /// Counts the pixels at the start of a span of `count` that the depth test keeps out, from its depth ramp and its
    /// first entry. Reads up to a vector of entries past the span's end, which the z-buffer must have room for.
    int (*countHidden)(const uint16_t* entries, Ramp z, int count);
    /// Works out the texel columns and rows of the stretch of all spans from pixel `start` to before `end`.
    void (*projectBlocks)(TexturedSpans& spans, int start, int end);
};

/// For the widest vectors that this processor has.
const SpanSetup& GetSpanSetup();

}  // namespace textured
