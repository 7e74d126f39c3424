/*
 * Paints straight onto the target when a single part covers the whole bounds, and otherwise takes
 * the detour through the offscreen world.
 */
#include "engine/scene/LumoBufferedElement.h"

#include "engine/graphics/worlds/LumoGfxWorld.h"
#include "engine/scene/LumoWorld.h"

void LumoBufferedElement::UpdateFrame() {
    LumoElement::UpdateFrame();
    // A picture that includes its background may look different even when the element itself has
    // not changed.
    SetUnchanged(!copiesBackground_ && !IsChanged());
}

void LumoBufferedElement::Draw(LumoGfxWorld& target, const LumoRect& bounds, std::span<const LumoShortRect> parts) {
    if (bounds.IsEmpty()) return;
    if (parts.size() == 1 && parts.front().ToRect() == bounds) return Paint(target, bounds.left, bounds.top);

    LumoGfxWorld& offscreen = LumoWorld::GetOffscreenWorld(bounds.Width(), bounds.Height());
    // Has to come before `Paint`, which would otherwise be overwritten by the background.
    if (copiesBackground_) target.DrawRectTo(offscreen, bounds.Moved(-target.GetOriginX(), -target.GetOriginY()), 0, 0);
    Paint(offscreen, 0, 0);
    DrawParts(offscreen, target, bounds, parts);
}
