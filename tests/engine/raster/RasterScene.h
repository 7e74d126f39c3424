/*
 * Builds the target, texture and material that rasterizer tests draw with, and reads the result
 * back. The constructor fixes the channel layout and pixel depth that target and texture share;
 * the texture gets its size and texels from MakeTexture, which a test calls before drawing with
 * the material. Paint fills the target, Begin opens a frame over all of it, and GetPixels returns
 * the pixels in the order in which Paint numbers them.
 */
#pragma once

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "engine/blit/LumoPixelState.h"
#include "engine/core/LumoScope.h"
#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/worlds/LumoTextureWorld.h"
#include "engine/raster/Lumo3DMaterial.h"
#include "engine/raster/LumoLMRRasterizer.h"
#include "engine/raster/textured/TexturedMember.h"

/// A target and a textured material of one format. At 8 bits both have a 3-3-2 palette.
class RasterScene {
public:
    RasterScene(TexturedFormat format, int width, int height)
        : layout_(LumoUse565, format != TexturedFormat::Rgb555), depth_(8 * BytesPerPixel(format)) {
        if (depth_ == 8) {
            palette_.SetCount(256);
            // Red has the top three bits, green the next three and blue the low two. Entry 0xE3
            // splits into 7, 0 and 3, which gives 255, 0, 255.
            for (int i = 0; i < 256; ++i)
                palette_.SetEntry(LumoRGBColor::FromBytes((i >> 5) * 255 / 7, (i >> 2 & 7) * 255 / 7, (i & 3) * 85), i);
            target.SetPalette(&palette_);
            texture->SetPalette(&palette_);
        }
        target.Create(width, height, nullptr, std::nullopt, depth_);
        material.SetTexture(texture);
    }

    /// Sets each pixel to `valueAt(y * width + x)`.
    template <class Function>
    static void Paint(LumoGfxWorld& world, Function valueAt) {
        const LumoPixelBuffer buffer = world.GetBuffer();
        for (int y = 0; y < buffer.height; ++y) {
            for (int x = 0; x < buffer.width; ++x) {
                const uint32_t value = valueAt(static_cast<uint32_t>(y * buffer.width + x));
                // Copies only the pixel's own bytes, the low ones on a little-endian machine: at
                // 16 bits 0x123456 is stored as 0x3456.
                std::memcpy(buffer.GetAddress(x, y), &value, buffer.depth / 8);
            }
        }
    }

    template <class Function>
    void MakeTexture(int width, int height, Function valueAt, std::optional<LumoRGBColor> key = std::nullopt) {
        texture->SetSize(width, height, nullptr, key, depth_);
        Paint(*texture, valueAt);
    }

    void Begin(Lumo3DAbstractRasterizer& rasterizer) {
        rasterizer.BeginFrame(target, 0, 0, target.GetWidth(), target.GetHeight());
    }

    uint32_t GetPixel(int x, int y) { return target.GetBuffer().GetValue(x, y); }

    /// Of an 8-bit scene.
    const LumoPalette& GetPalette() const { return palette_; }

    std::vector<uint32_t> GetPixels() {
        const LumoPixelBuffer buffer = target.GetBuffer();
        std::vector<uint32_t> pixels;
        for (int y = 0; y < buffer.height; ++y)
            for (int x = 0; x < buffer.width; ++x) pixels.push_back(buffer.GetValue(x, y));
        return pixels;
    }

private:
    LumoScopedValue<bool> layout_;
    int depth_;
    // Declared before the target and texture, which are given its address, so that it is destroyed
    // after the target.
    LumoPalette palette_;

public:
    LumoWinPixmapWorld target;
    std::shared_ptr<LumoTextureWorld> texture = std::make_shared<LumoTextureWorld>();
    Lumo3DMaterial material;
};

// The product wraps at 32 bits and the shift leaves 24, so the top byte is zero: Noise(1) is
// 0x9E3779.
constexpr uint32_t Noise(uint32_t i) { return i * i * 2654435761u >> 8; }

/// The fan that covers a rectangle, each corner like `model`.
inline std::vector<Lumo3DVertex> MakeQuad(float left, float top, float right, float bottom, Lumo3DVertex model = {}) {
    std::vector<Lumo3DVertex> quad(4, model);
    quad[0].x = quad[3].x = left;
    quad[1].x = quad[2].x = right;
    quad[0].y = quad[1].y = top;
    quad[2].y = quad[3].y = bottom;
    return quad;
}
