/*
 * Keeps a rectangle's size and style, invalidates the element when either is set, and paints it
 * through a draw port as a fill, an outline or a bevel.
 */
#include "engine/scene/LumoRectElement.h"

#include <algorithm>

#include "engine/graphics/drawing/LumoWinDrawPort.h"

void LumoRectElement::SetSize(int16_t width, int16_t height) {
    // Negative measures become 0, so (-5, 20) is stored as 0 by 20, which `Paint` finds empty and
    // skips.
    size_ = {std::max<int>(width, 0), std::max<int>(height, 0)};
    Invalidate();
}

void LumoRectElement::SetStyle(const LumoRectStyle& style) {
    style_ = style;
    SetCopiesBackground(!style.filled);
    Invalidate();
}

void LumoRectElement::Paint(LumoGfxWorld& target, int x, int y) {
    const LumoRect rect{x, y, x + size_.width, y + size_.height};
    if (rect.IsEmpty()) return;
    const LumoBevelColors& colors = style_.colors;

    LumoWinDrawPort port(target);
    port.SetDirectSurface(true);
    port.Lock();
    if (!style_.bevelled) {
        port.SetColor(colors.fill);
        style_.filled ? port.PaintRect(rect) : port.FrameRect(rect);
    } else if (style_.filled) {
        port.DrawBevelBox(rect, !style_.sunken, colors.shadow, colors.highlight, colors.fill);
    } else {
        port.DrawBevelFrame(rect, !style_.sunken, colors.shadow, colors.highlight);
    }
    port.Unlock();
}
