#pragma once

#include "engine/graphics/worlds/LumoMaskWorld.h"

/// A 4-bit mask that holds a blend level for each pixel of another picture, from 0 (black, opaque) to 15 (white,
/// transparent).
class LumoDeepMaskWorld : public LumoMaskWorld {
public:
    LumoDeepMaskWorld();

    static std::unique_ptr<LumoGfxWorld> CreateInstance();

    int NormalizeDepth(int) override { return 4; }
    LumoWorldFlags GetWorldFlags() override { return kDeepMaskWorldFlags; }
};

/// The 16 greys that all deep masks share.
LumoPalette& LumoGreyMaskPalette();
