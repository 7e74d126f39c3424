#pragma once

#include <cstdint>

#include "engine/graphics/colour/LumoRGBColor.h"

namespace fuzz {

/// An input of the rasterizer's target is one of these and then its `Lumo3DVertex` records, as they lie in memory.
struct Polygon {
    float transparency = 0;
    float fogStart = 0;
    float fogEnd = 1;
    LumoRGBColor fogColor = kLumoWhite;
    uint8_t textureWidthShift = 3;
    uint8_t textureHeightShift = 3;
};

}  // namespace fuzz
