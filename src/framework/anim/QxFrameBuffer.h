#pragma once

#include <memory>
#include <span>

#include "engine/blit/LumoPixelBuffer.h"
#include "engine/graphics/colour/LumoRGBColor.h"
#include "platform/video/MovieBuffer.h"

class LumoCanvas;
class LumoElement;

// What anims and movies share: the canvas that their frames are decoded into, and the repainting of it.

/// The colour at which decoded frames are transparent.
inline constexpr LumoRGBColor kQxFrameKeyColor{0xFFFF, 0, 0xFFFF};

/// An 8-bit canvas of the kind that suits the screen, whose pixels stay where they are. On a deeper screen it has the
/// current scene's palette.
std::unique_ptr<LumoCanvas> QxCreateFrameCanvas(int width, int height, bool keyed);

inline platform::MovieBuffer QxAsMovieBuffer(const LumoPixelBuffer& buffer) {
    return {buffer.pixels, buffer.rowBytes, buffer.width, buffer.height};
}

/// Has those parts of an element's picture repainted that a decoded frame changed, each `scale` times as large. Unless
/// the renderer can repaint parts, that is the whole element.
void QxRepaintChanges(LumoElement& element, std::span<const platform::MovieRect> changes, int scale = 1);
