/*
 * Registers the newest rasterizer as the current one, and keeps the lock and the clipped area of a
 * frame. Derived classes draw through that area, which has no pixels outside a frame.
 */
#include "engine/raster/Lumo3DAbstractRasterizer.h"

#include <algorithm>
#include <utility>

#include "engine/graphics/colour/LumoScreenTables.h"

namespace {

Lumo3DAbstractRasterizer* current = nullptr;

}  // namespace

Lumo3DAbstractRasterizer::Lumo3DAbstractRasterizer(LumoRendererInfo renderer, uint32_t flags)
    : renderer_(std::move(renderer)), flags_(flags) {
    current = this;
    LumoCurrentRendererInfo = &renderer_;
}

Lumo3DAbstractRasterizer::~Lumo3DAbstractRasterizer() {
    // One that a later rasterizer has replaced must leave the later one's registration alone.
    if (current != this) return;
    current = nullptr;
    LumoCurrentRendererInfo = nullptr;
}

Lumo3DAbstractRasterizer* Lumo3DAbstractRasterizer::GetCurrent() { return current; }

void Lumo3DAbstractRasterizer::BeginFrame(LumoGfxWorld& target, int x, int y, int width, int height) {
    // Releases a frame still open and empties the area, so the early returns below leave nothing
    // to draw into.
    EndFrame();
    const LumoPixelBuffer whole = targetLock_.emplace(target).GetBuffer();
    if (!target.ArePixelsAvailable() || !whole.pixels || x < 0 || y < 0) return;
    if (whole.depth != 8 && whole.depth != 16 && whole.depth != 32) return;

    // With x at 600, a target 640 wide leaves at most 40 columns.
    width = std::min(width, whole.width - x);
    height = std::min(height, whole.height - y);
    if (width <= 0 || height <= 0) return;
    if (whole.depth == 8) translator_ = &LumoSelectRasterBuffers(target.GetPalette());
    area_ = {whole.GetAddress(x, y), width, height, whole.depth, whole.rowBytes};
}

void Lumo3DAbstractRasterizer::EndFrame() {
    area_ = {};
    translator_ = nullptr;
    targetLock_.reset();
}
