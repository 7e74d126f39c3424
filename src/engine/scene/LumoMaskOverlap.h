#pragma once

#include "engine/blit/LumoPixelBuffer.h"
#include "engine/core/LumoRect.h"

/// Whether two 1-bit masks have a set pixel in common, with the second one's top-left corner at `offset` in the first.
/// False for any other depth. The padding of their rows does not count.
bool LumoMaskOverlap(const LumoPixelBuffer& first, const LumoPixelBuffer& second, LumoPoint offset);
