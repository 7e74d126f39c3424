#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/raster/Lumo3DAbstractRasterizer.h"
#include "engine/raster/textured/TexturedFanSetup.h"
#include "engine/raster/textured/TexturedSpanBatch.h"

/// The software rasterizer. It draws textured polygons, each with the one of the 480 members (see `TexturedMember`)
/// that does no more than the polygon needs.
///
/// A polygon draws nothing unless its material has a software texture that is locked and as deep as the target. At 16
/// bits, `LumoUse565` says what both hold.
class LumoLMRRasterizer final : public Lumo3DAbstractRasterizer {
public:
    explicit LumoLMRRasterizer(LumoRendererInfo renderer = {}, uint32_t flags = 0);

    /// Also clears the z-buffer, which all software rasterizers share.
    void BeginFrame(LumoGfxWorld& target, int x, int y, int width, int height) override;
    void DrawElement(const Lumo3DElement& element) override;

    /// Lit by vertex 0 alone.
    void DrawTexturedFlat(const Lumo3DElement& element) { DrawTextured(element, false); }
    void DrawTexturedGouraud(const Lumo3DElement& element) { DrawTextured(element, true); }

    /// The frame's depths, an entry for each pixel of the drawing area; smaller is nearer. Empty without a z-buffer.
    std::span<const uint16_t> GetZBuffer() const { return std::span(*zBuffer_).first(zEntries_); }

private:
    /// Black fog only darkens, which the vertices' light can do at no cost to the pixels.
    enum class FogMode { None, FoldedIntoLight, PerPolygon };

    void GrowZBuffer(int width, int height);
    void DrawTextured(const Lumo3DElement& element, bool gouraud);

    const std::shared_ptr<std::vector<uint16_t>> zBuffer_;
    /// The target's part is the frame's; the rest is filled in for each polygon, as far as its member reads it. Kept
    /// here, since clearing a fresh one would cost a small polygon more than its edges.
    TexturedSpanContext context_;
    TexturedSpanBatch batch_{context_};
    HiddenTriangles hidden_;
    size_t zEntries_ = 0;
    LumoFog frameFog_;
    FogMode fogMode_ = FogMode::None;
};
