/*
 * Ties the anim to the element's world. A frame update runs the element's own update first, then
 * advances the anim by the sampled time, and `LumoAnim::Update` calls back `FrameChanged` if that
 * ends on another frame.
 */
#include "engine/scene/LumoAnimElement.h"

#include "engine/graphics/worlds/LumoCanvas.h"
#include "engine/scene/LumoWorld.h"

void LumoAnimElement::UpdateFrame() {
    LumoElement::UpdateFrame();
    // Without a world there is no clock to sample, and the anim stands still.
    if (LumoWorld* world = GetWorld()) Update(static_cast<int32_t>(world->GetFrameClock().Sample()));
}

void LumoAnimElement::SetPaused(bool paused) {
    LumoElement::SetPaused(paused);
    LumoAnim::SetPaused(paused);
}

/// In a world sorted by x or y, a frame's offset and size are part of the element's key.
void LumoAnimElement::FrameChanged(const LumoAnimFrame* previous) {
    LumoDepthSorter* sorter = GetParent() ? nullptr : GetSiblingSorter();
    const LumoCanvas* canvas = GetCanvas();
    if (!sorter || !canvas) return;
    const bool byX = sorter->GetMode() == LumoSortMode::ByX;
    if (!byX && sorter->GetMode() != LumoSortMode::ByY) return;

    const auto offset = [byX](const LumoAnimFrame& frame) { return byX ? frame.GetOffset().x : frame.GetOffset().y; };
    const auto extent = [byX](const LumoCanvas& picture) { return byX ? picture.GetWidth() : picture.GetHeight(); };
    const LumoCanvas* previousCanvas = previous ? previous->GetCanvas() : nullptr;
    // Size matters just for sorting by the far edge: by x, going from 32 to 48 wide at the same
    // offset marks the sorter dirty then, and not otherwise.
    if (!previousCanvas || offset(*previous) != offset(*GetCurrentFrame()) ||
        (sorter->UsesFarEdge() && extent(*previousCanvas) != extent(*canvas)))
        sorter->MarkDirty();
}
