#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/LumoShortRect.h"

/// A dirty area, as an ordered list of rectangles to iterate over.
///
/// A region built with `Add` alone holds no two rectangles that overlap, so drawing through it touches each pixel
/// once. It pays for that with bounding boxes: it may cover more than was added, never less. An emptied region keeps
/// its storage, so one that is reused from frame to frame stops allocating.
class LumoUpdateRegion {
public:
    /// Adds `rect`, merging it with every rectangle that it, or the box grown from it, overlaps.
    void Add(const LumoShortRect& rect);
    /// Becomes the parts of `other` that lie in `clip`.
    void SetClipped(const LumoUpdateRegion& other, const LumoShortRect& clip);
    /// Appends the rectangles of `other` without merging.
    void Append(const LumoUpdateRegion& other) { AppendOffset(other, 0, 0); }
    void AppendOffset(const LumoUpdateRegion& other, int32_t dx, int32_t dy);
    void Clear() { rects_.clear(); }

    bool Intersects(const LumoShortRect& rect) const;
    /// The bounding box; all zero for an empty region.
    LumoShortRect GetBounds() const;
    bool IsEmpty() const { return rects_.empty(); }
    size_t GetCount() const { return rects_.size(); }

    std::span<const LumoShortRect> GetRects() const { return rects_; }
    auto begin() const { return rects_.begin(); }
    auto end() const { return rects_.end(); }

private:
    std::vector<LumoShortRect> rects_;
};
