#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/LumoRect.h"
#include "engine/scene/LumoCoordinates.h"

/// `value` modulo a positive `period`, never negative.
constexpr int32_t LumoModulo(int64_t value, int32_t period) {
    const auto remainder = static_cast<int32_t>(value % period);
    return remainder < 0 ? remainder + period : remainder;
}

/// Cuts `area` along a grid of `cell`-sized cells, in which the area's top-left corner lies at `start`. Calls
/// `visit(piece, inCell)` for each piece, with the same rectangle as part of `area` and as part of its cell.
template <class Visit>
void LumoForEachGridPiece(const LumoRect& area, LumoPoint start, LumoSize cell, Visit visit) {
    for (int top = area.top, y = LumoModulo(start.y, cell.height); top < area.bottom; y = 0) {
        const int height = std::min(cell.height - y, area.bottom - top);
        for (int left = area.left, x = LumoModulo(start.x, cell.width); left < area.right; x = 0) {
            const int width = std::min(cell.width - x, area.right - left);
            visit(LumoRect{left, top, left + width, top + height}, LumoRect{x, y, x + width, y + height});
            left += width;
        }
        top += height;
    }
}
