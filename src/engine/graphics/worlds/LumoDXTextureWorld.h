#pragma once

#include "engine/graphics/worlds/LumoTextureWorld.h"

/// The texture of a Direct3D renderer. The software rasterizer does not draw with it.
class LumoDXTextureWorld final : public LumoTextureWorld {
public:
    static std::unique_ptr<LumoGfxWorld> CreateInstance() { return std::make_unique<LumoDXTextureWorld>(); }

    LumoWorldFlags GetWorldFlags() override { return kDXTextureWorldFlags; }
    LumoRasterizerKind GetRasterizerKind() const override { return LumoRasterizerKind::Direct3D; }
};
