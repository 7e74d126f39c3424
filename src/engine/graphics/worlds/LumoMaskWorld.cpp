/*
 * Makes pixmaps that are 1 bit deep whatever depth is asked for, and clears or tests their bits
 * under a pixel lock.
 */
#include "engine/graphics/worlds/LumoMaskWorld.h"

#include <algorithm>

#include "engine/graphics/worlds/LumoWorldLock.h"

std::unique_ptr<LumoGfxWorld> LumoMaskWorld::CreateInstance() { return std::make_unique<LumoMaskWorld>(); }

void LumoMaskWorld::Create(int width, int height, LumoGfxWorld* source, std::optional<LumoRGBColor>, int depth) {
    LumoWinPixmapWorld::Create(width, height, source, std::nullopt, NormalizeDepth(depth));
}

void LumoMaskWorld::Clear() {
    const LumoPixelLock lock(*this);
    const LumoPixelBuffer buffer = lock.GetBuffer();
    // The range runs to one past the last row, so it includes each row's padding.
    if (buffer.pixels) std::fill(buffer.GetRow(0), buffer.GetRow(buffer.height), uint8_t{0});
}

bool LumoMaskWorld::GetMaskBit(int x, int y) {
    const LumoPixelLock lock(*this);
    const LumoPixelBuffer buffer = lock.GetBuffer();
    // The bounds are tested before anything is read.
    return buffer.pixels && buffer.Contains(x, y) && LumoReadPixelValue(buffer.GetRow(y), x, 1) != 0;
}
