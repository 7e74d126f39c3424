#pragma once

#include <optional>

#include "engine/graphics/screen/LumoRendererInfo.h"
#include "engine/graphics/worlds/LumoWorldLock.h"
#include "engine/raster/Lumo3DElement.h"

class LumoColorTranslator;

/// Fog thickens evenly from none at the depth `start` to the bare colour at `end`.
struct LumoFog {
    bool enabled = false;
    LumoRGBColor color = kLumoBlack;
    float start = 0;
    float end = 1;
};

/// Draws projected polygons into a gfx world, between `BeginFrame` and `EndFrame`.
///
/// The rasterizer made last is the current one until it is destroyed; its kind decides which texture worlds the
/// gfx-world factory makes.
class Lumo3DAbstractRasterizer {
public:
    /// A creation flag: polygons cover each other in the order in which they are drawn.
    static constexpr uint32_t kNoZBuffer = 1;

    Lumo3DAbstractRasterizer(const Lumo3DAbstractRasterizer&) = delete;
    Lumo3DAbstractRasterizer& operator=(const Lumo3DAbstractRasterizer&) = delete;
    virtual ~Lumo3DAbstractRasterizer();

    static Lumo3DAbstractRasterizer* GetCurrent();

    const LumoRendererInfo& GetRendererInfo() const { return renderer_; }
    bool HasZBuffer() const { return (flags_ & kNoZBuffer) == 0; }

    /// Takes effect with the next frame.
    void SetFog(const LumoFog& fog) { fog_ = fog; }
    const LumoFog& GetFog() const { return fog_; }

    /// Locks the target's pixels, and makes the rectangle at (x, y) the drawing area, as far as the target reaches. The
    /// target and its palette must outlive the frame.
    ///
    /// The frame draws nothing when (x, y) is outside the target, when the pixels are out of reach, or when they are
    /// not 8, 16 or 32 bits deep.
    virtual void BeginFrame(LumoGfxWorld& target, int x, int y, int width, int height);
    virtual void EndFrame();

    /// Draws nothing outside a frame.
    virtual void DrawElement(const Lumo3DElement& element) = 0;

protected:
    Lumo3DAbstractRasterizer(LumoRendererInfo renderer, uint32_t flags);

    /// Without pixels while there is nothing to draw into.
    const LumoPixelBuffer& GetArea() const { return area_; }
    /// The colour tables of an 8-bit area, else none.
    const LumoColorTranslator* GetTranslator() const { return translator_; }

private:
    const LumoRendererInfo renderer_;
    const uint32_t flags_;
    LumoFog fog_;
    std::optional<LumoPixelLock> targetLock_;
    LumoPixelBuffer area_;
    const LumoColorTranslator* translator_ = nullptr;
};
