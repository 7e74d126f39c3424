#pragma once

#include <algorithm>
#include <cstdint>

/// Sums of co-ordinates wrap: positions come from files and scripts, and no value of theirs may be undefined behaviour.
constexpr int32_t LumoWrap(int64_t value) { return static_cast<int32_t>(value); }

struct LumoPoint {
    int32_t x = 0;
    int32_t y = 0;

    constexpr bool operator==(const LumoPoint&) const = default;
};

/// The right and bottom edges lie outside the rectangle.
struct LumoRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    static constexpr LumoRect At(int32_t x, int32_t y, int32_t width, int32_t height) {
        return LumoRect{0, 0, width, height}.Moved(x, y);
    }

    constexpr int32_t Width() const { return LumoWrap(int64_t{right} - left); }
    constexpr int32_t Height() const { return LumoWrap(int64_t{bottom} - top); }
    constexpr LumoPoint TopLeft() const { return {left, top}; }
    constexpr bool IsEmpty() const { return left >= right || top >= bottom; }

    constexpr bool Contains(LumoPoint point) const {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }
    constexpr bool Contains(const LumoRect& other) const {
        return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
    }
    constexpr bool Intersects(const LumoRect& other) const { return !Intersection(other).IsEmpty(); }

    constexpr LumoRect Moved(int64_t dx, int64_t dy) const {
        return {LumoWrap(left + dx), LumoWrap(top + dy), LumoWrap(right + dx), LumoWrap(bottom + dy)};
    }
    /// Empty, and possibly inside out, when the two do not meet.
    constexpr LumoRect Intersection(const LumoRect& other) const {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }
    /// The outermost edges of the two, empty or not.
    constexpr LumoRect Union(const LumoRect& other) const {
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }

    constexpr bool operator==(const LumoRect&) const = default;
};
