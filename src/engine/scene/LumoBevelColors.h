#pragma once

#include "engine/graphics/colour/LumoRGBColor.h"

/// The colours of a box: the edges that face the light, those that face away, and the inside.
struct LumoBevelColors {
    LumoRGBColor highlight = kLumoWhite;
    LumoRGBColor shadow{0x6666, 0x6666, 0x6666};
    LumoRGBColor fill{0xAAAA, 0xAAAA, 0xAAAA};
};
