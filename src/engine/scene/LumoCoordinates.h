#pragma once

#include <cstdint>

// A scene has three systems of coordinates. World coordinates are the absolute positions of its elements. Canvas
// coordinates are the pixels of a viewport's target. View-relative coordinates start at the top-left corner of the
// viewport's rectangle, which shows the world point that is the viewport's origin.

struct LumoSize {
    int32_t width = 0;
    int32_t height = 0;

    friend constexpr bool operator==(const LumoSize&, const LumoSize&) = default;
};

struct LumoFloatRect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

/// Far outside any canvas, yet small enough that a position, a view offset and a size add up within 32 bits.
inline constexpr int32_t kLumoCoordinateLimit = 1 << 29;

/// Truncates toward zero. Positions come from scripts and may be anything: huge ones stop at the limit, and what is not
/// a number lands at the negative limit.
constexpr int32_t LumoTruncate(double value) {
    if (value >= kLumoCoordinateLimit) return kLumoCoordinateLimit;
    if (value > -kLumoCoordinateLimit) return static_cast<int32_t>(value);
    return -kLumoCoordinateLimit;
}
