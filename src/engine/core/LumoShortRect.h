#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/LumoRect.h"

/// The 16-bit rectangle in which dirty areas travel. Right and bottom are exclusive.
struct LumoShortRect {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;

    /// Edges beyond 16 bits stop at the limit: wrapping them could bring a far-away area onto the screen.
    static constexpr LumoShortRect From(const LumoRect& rect) {
        return {Saturate(rect.left), Saturate(rect.top), Saturate(rect.right), Saturate(rect.bottom)};
    }
    static constexpr int16_t Saturate(int64_t value) {
        using Limits = std::numeric_limits<int16_t>;
        return static_cast<int16_t>(std::clamp<int64_t>(value, Limits::min(), Limits::max()));
    }
    constexpr LumoRect ToRect() const { return {left, top, right, bottom}; }

    constexpr int32_t Width() const { return right - left; }
    constexpr int32_t Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return left >= right || top >= bottom; }

    /// Touching edges do not overlap.
    constexpr bool Overlaps(const LumoShortRect& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    constexpr bool Contains(const LumoShortRect& other) const {
        return left <= other.left && top <= other.top && other.right <= right && other.bottom <= bottom;
    }
    constexpr LumoShortRect Intersection(const LumoShortRect& other) const {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }
    /// The bounding box of both.
    constexpr LumoShortRect Union(const LumoShortRect& other) const {
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
    constexpr LumoShortRect Moved(int64_t dx, int64_t dy) const {
        return {Saturate(left + dx), Saturate(top + dy), Saturate(right + dx), Saturate(bottom + dy)};
    }

    friend constexpr bool operator==(const LumoShortRect&, const LumoShortRect&) = default;
};
