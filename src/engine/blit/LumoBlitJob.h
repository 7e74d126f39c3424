#pragma once

#include <cassert>

#include "engine/blit/LumoPixelBuffer.h"
#include "engine/blit/LumoPixelState.h"

/// The pixel formats that software draws in. Without blending, the two of 16 bits are alike.
enum class LumoBlitFormat { Indexed8, Rgb555, Rgb565, Rgb32 };

inline LumoBlitFormat LumoGetBlitFormat(int depth) {
    assert(depth == 8 || depth == 16 || depth == 32);
    if (depth == 16) return LumoUse565 ? LumoBlitFormat::Rgb565 : LumoBlitFormat::Rgb555;
    return depth == 8 ? LumoBlitFormat::Indexed8 : LumoBlitFormat::Rgb32;
}

/// What happens where an opaque pixel of a picture meets the destination.
enum class LumoBlitEffect {
    Copy,
    Blend,      ///< At one level.
    Mask,       ///< A copy where a 1-bit mask is set.
    MaskBlend,  ///< A blend where a 1-bit mask is set.
    DeepMask,   ///< A blend at the level that a 4-bit mask gives.
};

/// A draw that has been clipped and checked, as the kernels and players take it.
struct LumoBlitJob {
    LumoPixelBuffer destination;  ///< Exactly the pixels to draw on.
    int left = 0;                 ///< The pixel of the picture, and of the mask, that goes to their top-left.
    int top = 0;
    int level = 0;
    LumoPixelBuffer mask;
};
