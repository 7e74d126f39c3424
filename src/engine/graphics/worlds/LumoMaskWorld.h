#pragma once

#include "engine/graphics/worlds/LumoWinPixmapWorld.h"

/// A 1-bit pixmap that says which pixels of another picture to draw: a set bit (black) is opaque.
class LumoMaskWorld : public LumoWinPixmapWorld {
public:
    static std::unique_ptr<LumoGfxWorld> CreateInstance();

    /// Ignores the key and the depth. Without a source, every pixel is 0.
    void Create(int width, int height, LumoGfxWorld* source = nullptr, std::optional<LumoRGBColor> key = std::nullopt,
                int depth = kScreenDepth) override;

    int NormalizeDepth(int) override { return 1; }
    LumoWorldFlags GetWorldFlags() override { return kMaskWorldFlags; }

    /// Sets every pixel to 0.
    void Clear();

    /// Bit `x` of row `y`; false outside the world.
    bool GetMaskBit(int x, int y);
};
