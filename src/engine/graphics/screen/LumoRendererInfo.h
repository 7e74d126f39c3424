#pragma once

#include <cstdint>

#include "engine/core/LumoString.h"

enum class LumoRasterizerKind { Software = 1, Direct3D = 3 };

/// A renderer that can draw 3-D on the screen.
struct LumoRendererInfo {
    // Bits of `capabilities`.
    static constexpr uint32_t kHardware = 0x1;
    static constexpr uint32_t kAlphaBlending = 0x10;
    static constexpr uint32_t kSmoothing = 0x40;
    static constexpr uint32_t kTextureTransparency = 0x80;
    static constexpr uint32_t kTextureFiltering = 0x200;
    static constexpr uint32_t kTextureModulation = 0x400;
    static constexpr uint32_t kColorFog = 0x800;
    static constexpr uint32_t kMonoFog = 0x1000;
    static constexpr uint32_t kPowerOfTwoTextures = 0x4000;
    static constexpr uint32_t kMonoColorModel = 0x8000;
    static constexpr uint32_t kGouraudShading = 0x20000;

    // Bits of `zDepths`.
    static constexpr uint16_t kZDepth8 = 1;
    static constexpr uint16_t kZDepth16 = 2;
    static constexpr uint16_t kZDepth24 = 4;
    static constexpr uint16_t kZDepth32 = 8;

    int index = 0;  ///< Among the renderers of its kind.
    LumoRasterizerKind kind = LumoRasterizerKind::Software;
    LumoString name;
    uint32_t capabilities = 0;
    uint16_t zDepths = 0;
};

/// The record of the current rasterizer, which sets it for as long as it lives. It decides which texture worlds the
/// factory makes.
inline const LumoRendererInfo* LumoCurrentRendererInfo = nullptr;
