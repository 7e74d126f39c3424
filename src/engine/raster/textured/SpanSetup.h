#pragma once

#include <span>

#include "engine/raster/textured/TexturedSpans.h"

/// The divisions of the pipeline, which are the same for all members. They are done for a vector of spans at once.
namespace textured {

/// An edge's ramps, and how many rows below its first one to start.
struct EdgeRamps {
    std::span<const Ramp> ramps;
    int row;
};

/// Gives the spans from `first` on, which lie on successive rows and have their counts, the ramps that lead from the
/// left edge to the right one.
void InterpolateRows(TexturedSpans& spans, int first, const EdgeRamps& left, const EdgeRamps& right);

/// Works out the texel columns and rows of the stretch of all spans from pixel `start` to before `end`.
void ProjectBlocks(TexturedSpans& spans, int start, int end);

}  // namespace textured
