#include "engine/scene/LumoLayerRenderer.h"

#include <utility>

#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/graphics/worlds/LumoWorldLock.h"
#include "engine/scene/LumoBackground.h"
#include "engine/scene/LumoElement.h"
#include "engine/scene/LumoSceneMouse.h"
#include "engine/scene/LumoViewport.h"
#include "engine/scene/LumoWorld.h"
#include "engine/window/LumoDisplayCanvas.h"
#include "platform/system/Clock.h"

void LumoLayerRenderer::SetMode(LumoRenderMode mode) {
    if (mode != mode_) Invalidate();
    mode_ = mode;
}

void LumoLayerRenderer::InvalidateRect(const LumoShortRect& rect) {
    invalidated_ = true;
    if (fullRedraw_) return;
    erase_.Add(rect);
    present_.Add(rect);
}

int LumoLayerRenderer::GetMaxWidth() const { return world_.GetBackground() ? world_.GetBackground()->GetWidth() : 0; }

int LumoLayerRenderer::GetMaxHeight() const { return world_.GetBackground() ? world_.GetBackground()->GetHeight() : 0; }

void LumoLayerRenderer::Render() {
    LumoGfxWorld* target = viewport_.GetTarget() ? viewport_.GetTarget()->GetWorld() : nullptr;
    if (!target) return;

    const LumoRenderMode mode = ChooseMode(*target);
    const LumoDisplayCanvas* display = viewport_.GetLiveCanvas();
    if (mode == LumoRenderMode::Full || world_.NeedsFullRedraw() || (display && display->NeedsFullPresent()))
        Invalidate();

    while (!target->IsFlipDone()) platform::Wait(1);
    const LumoWorldLock lock(*target);
    if (mode < LumoRenderMode::ChangedElements)
        RenderFull(*target, mode);
    else
        RenderIncremental(*target, mode);
    // A frame in the full mode keeps no record for the next one to build on.
    fullRedraw_ = mode == LumoRenderMode::Full;
    invalidated_ = false;
}

LumoRenderMode LumoLayerRenderer::ChooseMode(LumoGfxWorld& target) {
    if (!viewport_.GetTarget()->IsScreenBacked()) return mode_;
    // After a flip, the back buffer holds the picture from two frames ago.
    if (!GetScreenDevice().PresentsRegions()) return LumoRenderMode::Full;
    if (target.GetSurfaceState()) Invalidate();
    return mode_;
}

void LumoLayerRenderer::DrawBackground(LumoGfxWorld& target) {
    LumoBackground* background = world_.GetBackground();
    const LumoShortRect view = LumoShortRect::From(viewport_.GetRect());
    if (!background || view.IsEmpty()) return;
    background->Draw(target, fullRedraw_ ? std::span(&view, 1) : erase_.GetRects(), viewport_);
}

void LumoLayerRenderer::RenderFull(LumoGfxWorld& target, LumoRenderMode mode) {
    DrawBackground(target);
    // What was just erased is presented, together with what is drawn now; and that is what the next frame erases.
    std::swap(erase_, present_);
    erase_.Clear();
    DrawElements(mode);
    RequestPresent(fullRedraw_ ? nullptr : &present_, false);
}

void LumoLayerRenderer::DrawElements(LumoRenderMode mode) {
    const bool last = viewport_.RendersLast();
    for (LumoElement* element : world_.GetDrawingOrder()) {
        if (element->IsHidden()) continue;
        const LumoShortRect visible = element->DrawInViewport(viewport_);
        if (last) element->NoteDrawn();
        if (mode == LumoRenderMode::Full) continue;
        erase_.Add(visible);
        if (!fullRedraw_) present_.Add(visible);
    }
}

void LumoLayerRenderer::RenderIncremental(LumoGfxWorld& target, LumoRenderMode mode) {
    CollectDirty();
    if (mode == LumoRenderMode::ChangedElements) {
        ChooseLayers(viewport_.GetRect());
        PropagateOverlaps();
    } else {
        ChooseLayers(present_.GetBounds().ToRect());
        ClipRegionsToElements();
    }
    DrawBackground(target);
    DrawChangedElements(mode);

    erase_.Clear();
    if (fullRedraw_ || !viewport_.GetLiveCanvas()) present_.Clear();
    RequestPresent(fullRedraw_ ? nullptr : &present_, true);
}

/// Enters where the changed elements were and where they are.
void LumoLayerRenderer::CollectDirty() {
    for (const LumoElement* element : world_.GetDrawingOrder()) {
        if (!element->IsChanged() || element->IsHidden()) continue;
        if (!element->IsUnchanged()) InvalidateRect(element->ClipToView(element->GetLastDrawnRect(), viewport_));
        present_.Add(element->ClipToView(element->GetRect(), viewport_));
    }
}

/// Picks the elements that are to be drawn whole, and those others that reach into an area of the canvas.
void LumoLayerRenderer::ChooseLayers(const LumoRect& area) {
    // Most elements of most frames end at one comparison, so it is made in their own coordinates. Hidden ones
    // fail it too: they were last drawn nowhere.
    const LumoPoint offset = viewport_.GetViewOffset();
    const LumoRect worldArea = area.Moved(-offset.x, -offset.y);
    layers_.clear();
    for (LumoElement* element : world_.GetDrawingOrder()) {
        if (fullRedraw_ || element->IsChanged()) {
            if (!element->IsHidden()) layers_.push_back({element, {}, true});
        } else if (element->GetLastDrawnRect().Intersects(worldArea)) {
            const LumoShortRect visible = element->ClipToView(element->GetLastDrawnRect(), viewport_);
            if (!visible.IsEmpty()) layers_.push_back({element, visible, false});
        }
    }
}

/// An element that is redrawn whole covers its neighbours in turn, so the dirty area spreads until it meets no more.
void LumoLayerRenderer::PropagateOverlaps() {
    for (bool spread = true; spread;) {
        spread = false;
        for (Layer& layer : layers_) {
            if (layer.redraw || !present_.Intersects(layer.visible)) continue;
            layer.redraw = spread = true;
            present_.Add(layer.visible);
            if (layer.element->IsBlended()) erase_.Add(layer.visible);
        }
    }
}

/// Keeps, of the unchanged layers, those in the dirty area, and has the background repainted under their dirty parts.
void LumoLayerRenderer::ClipRegionsToElements() {
    std::erase_if(layers_, [&](const Layer& layer) { return !layer.redraw && !present_.Intersects(layer.visible); });
    for (const Layer& layer : layers_) {
        if (layer.redraw) continue;
        parts_.SetClipped(present_, layer.visible);
        for (const LumoShortRect& part : parts_) erase_.Add(part);
    }
}

void LumoLayerRenderer::DrawChangedElements(LumoRenderMode mode) {
    const bool last = viewport_.RendersLast();
    for (const Layer& layer : layers_) {
        if (layer.redraw) {
            layer.element->DrawInViewport(viewport_);
            if (last) layer.element->NoteDrawn();
        } else if (mode >= LumoRenderMode::ChangedParts) {
            parts_.SetClipped(present_, layer.visible);
            layer.element->DrawInViewport(viewport_, &parts_);
        }
    }
}

void LumoLayerRenderer::HitTest(LumoSceneMouse& mouse) {
    const LumoRect view = viewport_.GetRect();
    if (!view.Contains(mouse.viewPoint)) return;
    const LumoPoint canvasPoint = mouse.viewPoint;
    mouse.viewPoint = {canvasPoint.x - view.left, canvasPoint.y - view.top};
    mouse.viewport = &viewport_;

    // A copy, because an element's test may run scene code that links others, or even draws a frame.
    const std::vector<LumoElement*> elements = world_.GetDrawingOrder();
    for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
        if (!(*element)->IsMouseTransparent()) (*element)->HitTest(mouse);
        if (mouse.hit != LumoHit::Nothing) return;
    }

    if (world_.GetBackground()) {
        mouse.hit = LumoHit::Background;
    } else {
        mouse.viewport = nullptr;
        mouse.viewPoint = canvasPoint;
    }
}
