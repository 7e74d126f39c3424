#pragma once

#include <algorithm>
#include <limits>
#include <span>

#include "engine/raster/Lumo3DVertex.h"
#include "engine/raster/textured/TexturedSpanBatch.h"

/// Which triangles of a frame are worth testing for whether they would change any pixel, which saves setting up those
/// that would not: the back of a closed mesh, drawn after its front, or what lies outside the target. Such triangles
/// come in runs, so after one that changed nothing the next is tested, and after one that would change pixels, fewer
/// and fewer are, down to one in eight. A fan that comes nearer at a corner than every fan before it in the frame is
/// likely to show, as in a scene drawn from back to front, and is not tested.
///
/// On Zen 3, testing every triangle made 50-pixel triangles drawn back to front, of which none is hidden, 5 to 8%
/// slower, and one in eight of them still 4 to 5%: the test waits for the z-buffer's lines, which the drawing would
/// have fetched beside other work.
class HiddenTriangles {
public:
    /// Tests the next triangle; to be called at the start of each frame.
    void Reset() {
        interval_ = wait_ = 0;
        nearest_ = std::numeric_limits<float>::infinity();
    }
    /// Whether a fan whose nearest corner lies at depth `nearest` comes nearer than every fan before it in the frame.
    bool ComesNearer(float nearest) {
        if (!(nearest < nearest_)) return false;
        nearest_ = nearest;
        return true;
    }
    bool IsDue() {
        if (wait_ == 0) return true;
        --wait_;
        return false;
    }
    void Record(bool changesNothing) { wait_ = interval_ = changesNothing ? 0 : std::min(2 * interval_ + 1, kLongest); }

private:
    static constexpr int kLongest = 7;  ///< Triangles drawn untested.
    int interval_ = 0;
    int wait_ = 0;
    float nearest_ = std::numeric_limits<float>::infinity();
};

/// Draws the triangles (0, i, i + 1) of `fan` with the batch's member and context, and leaves the vertices' u and v in
/// texels times 1/w.
///
/// A triangle covers the rows from its top's to the one above its bottom's, and on each row the columns from its left
/// edge's to the one before its right edge's. What falls outside the target is left out. A fan with an x or a y that is
/// not finite draws nothing. Nothing is allocated. `hidden` says which triangles are first tested for whether they
/// would change any pixel, and learns from each test.
void TexturedFanSetup(TexturedSpanBatch& batch, std::span<Lumo3DVertex> fan, HiddenTriangles& hidden);
