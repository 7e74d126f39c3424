#pragma once

#include <cstdint>

#include "engine/graphics/colour/LumoRGBColor.h"

class LumoPalette;

// Both conversions give what drawing would give. A palette counts only at 8 bits or fewer, where none stands for the
// screen's; `LumoUse565` decides at 16 bits. Below 8 bits a value is a whole byte with the pixel in its top bits.

/// The value that a colour takes at a depth, or all bits set at a depth that no world has. `color` becomes the colour
/// that such a pixel really shows.
uint32_t LumoColorToPixelValue(LumoRGBColor& color, LumoPalette* palette, int depth);

/// The value that a pixel takes in another format, and on request its colour there.
uint32_t LumoConvertPixelValue(uint32_t value, LumoPalette* sourcePalette, LumoPalette* destinationPalette,
                               int sourceDepth, int destinationDepth, LumoRGBColor* color = nullptr);
