#pragma once

#include "engine/graphics/screen/LumoRendererInfo.h"
#include "engine/graphics/worlds/LumoKeyedPixmapWorld.h"

/// The software rasterizer's texture: 8, 16 or 32 bits deep, with sides that are powers of two, so that a mask wraps a
/// coordinate and a shift finds a row.
class LumoTextureWorld : public LumoKeyedPixmapWorld {
public:
    static std::unique_ptr<LumoGfxWorld> CreateInstance();

    /// Replaces the texels. Each side is rounded down to a power of two, and a source's picture is scaled to fit. A
    /// depth that a texture cannot have is a bad format.
    void SetSize(int width, int height, LumoGfxWorld* source = nullptr, std::optional<LumoRGBColor> key = std::nullopt,
                 int depth = kScreenDepth);

    void Create(int width, int height, LumoGfxWorld* source = nullptr, std::optional<LumoRGBColor> key = std::nullopt,
                int depth = kScreenDepth) override {
        SetSize(width, height, source, key, depth);
    }

    LumoWorldFlags GetWorldFlags() override { return kTextureWorldFlags; }

    /// The kind of rasterizer that can draw with this texture.
    virtual LumoRasterizerKind GetRasterizerKind() const { return LumoRasterizerKind::Software; }

    /// None while the world is unlocked or empty. Every row starts on a 32-bit word and fills whole words.
    const uint8_t* GetTexels();

    uint32_t GetUMask() const { return uMask_; }
    uint32_t GetVMask() const { return vMask_; }
    /// The base-2 logarithm of the bytes from one row to the next.
    int GetRowShift() const { return rowShift_; }

private:
    void UpdateMasks();

    uint32_t uMask_ = 0;
    uint32_t vMask_ = 0;
    int rowShift_ = 0;
};
