/*
 * Keeps a dirty area as a list of rectangles. Add merges what overlaps into bounding boxes, while
 * SetClipped and AppendOffset copy rectangles one by one, so appending can bring in overlaps.
 */
#include "engine/core/LumoUpdateRegion.h"

#include <algorithm>
#include <cassert>

void LumoUpdateRegion::Add(const LumoShortRect& rect) {
    if (rect.IsEmpty()) return;
    auto grown = std::find_if(rects_.begin(), rects_.end(), [&](const auto& held) { return held.Overlaps(rect); });
    if (grown == rects_.end()) {
        rects_.push_back(rect);
        return;
    }
    *grown = grown->Union(rect);

    // The grown box may now reach others. Each one that it reaches takes it in, and is the grown box from then on.
    for (;;) {
        // With 0..10 and 20..30 held in one row, adding 5..25 grows the first to 0..25, which now
        // reaches the second and ends as 0..30.
        auto other = std::find_if(rects_.begin(), rects_.end(),
                                  [&](const auto& held) { return &held != &*grown && held.Overlaps(*grown); });
        if (other == rects_.end()) return;
        *other = other->Union(*grown);
        // Erasing shifts later elements down and invalidates iterators, so the index is worked out
        // first: with grown at 0 and other at 1, the survivor is at 0.
        const auto survivor = other - rects_.begin() - (other > grown ? 1 : 0);
        rects_.erase(grown);
        grown = rects_.begin() + survivor;
    }
}

void LumoUpdateRegion::SetClipped(const LumoUpdateRegion& other, const LumoShortRect& clip) {
    assert(&other != this);
    rects_.clear();
    for (const LumoShortRect& rect : other)
        if (rect.Overlaps(clip)) rects_.push_back(rect.Intersection(clip));
}

void LumoUpdateRegion::AppendOffset(const LumoUpdateRegion& other, int32_t dx, int32_t dy) {
    // Appending to the list being walked could reallocate it under the loop.
    assert(&other != this);
    for (const LumoShortRect& rect : other) rects_.push_back(rect.Moved(dx, dy));
}

bool LumoUpdateRegion::Intersects(const LumoShortRect& rect) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const auto& held) { return held.Overlaps(rect); });
}

LumoShortRect LumoUpdateRegion::GetBounds() const {
    // Starting from zeros would pull the origin into the box of a region that lies away from it.
    LumoShortRect bounds = rects_.empty() ? LumoShortRect{} : rects_.front();
    for (const LumoShortRect& rect : rects_) bounds = bounds.Union(rect);
    return bounds;
}
