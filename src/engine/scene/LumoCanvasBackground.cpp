/*
 * Fills the parts of a viewport with one canvas, repeated as tiles. `Draw` cuts the viewport's
 * origin to whole pixels, and `DrawRepeating` splits each part into pieces that lie within one
 * tile and copies them. Setting a canvas by either way asks for a full redraw.
 */
#include "engine/scene/LumoCanvasBackground.h"

#include "engine/graphics/worlds/LumoCanvas.h"
#include "engine/graphics/worlds/LumoWorldLock.h"
#include "engine/scene/LumoTiling.h"
#include "engine/scene/LumoViewport.h"

void LumoCanvasBackground::SetCanvas(LumoCanvas* canvas) {
    canvas_.Attach(canvas);
    Invalidate();
}

void LumoCanvasBackground::SetCanvasRef(const LumoCanvasRef& reference) {
    canvas_.Refer(reference);
    Invalidate();
}

int LumoCanvasBackground::GetWidth() const {
    const LumoCanvas* canvas = GetCanvas();
    return canvas ? canvas->GetWidth() : 0;
}

int LumoCanvasBackground::GetHeight() const {
    const LumoCanvas* canvas = GetCanvas();
    return canvas ? canvas->GetHeight() : 0;
}

void LumoCanvasBackground::Draw(LumoGfxWorld& target, std::span<const LumoShortRect> parts, LumoViewport& viewport) {
    const Lumo3DPoint& origin = viewport.GetOrigin();
    if (LumoCanvas* canvas = GetCanvas())
        DrawRepeating(*canvas, {LumoTruncate(origin.x), LumoTruncate(origin.y)}, target, parts, viewport);
}

void LumoCanvasBackground::DrawRepeating(LumoCanvas& canvas, LumoPoint origin, LumoGfxWorld& target,
                                         std::span<const LumoShortRect> parts, const LumoViewport& viewport) {
    LumoGfxWorld* picture = canvas.GetWorld();
    const LumoSize size{canvas.GetWidth(), canvas.GetHeight()};
    // A canvas without width or height has no tile to repeat.
    if (parts.empty() || !picture || size.width <= 0 || size.height <= 0) return;

    // Both locks span the whole loop, so the pieces are copied under one pair of them.
    const LumoPixelLock pictureLock(*picture, LumoPixelAccess::ReadOnly);
    const LumoPixelLock targetLock(target);
    const LumoRect& view = viewport.GetRect();
    for (const LumoShortRect& part : parts) {
        // Measuring from the view's corner keeps the pattern in place whichever parts are redrawn.
        // With origin 100, view at 20 and part at 50 this is 100 + 50 - 20 = 130, which is column
        // 2 of a repeated canvas 64 wide.
        const LumoPoint start{origin.x + part.left - view.left, origin.y + part.top - view.top};
        LumoForEachGridPiece(part.ToRect(), start, size, [&](const LumoRect& piece, const LumoRect& source) {
            picture->DrawRectTo(target, source, piece.left, piece.top);
        });
    }
}
