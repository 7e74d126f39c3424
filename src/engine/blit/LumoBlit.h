#pragma once

#include <cstdint>
#include <optional>

#include "engine/blit/LumoPixelBuffer.h"
#include "engine/core/LumoRect.h"

class LumoCompiledImage;

/// How the pixels of a picture meet those under them.
///
/// Blending mixes each channel as (source * (15 - level) + destination * level) / 15. It reads 16-bit pixels by
/// `LumoUse565` and 8-bit pixels through the current translator tables (LumoPixelState.h), which the caller prepares.
struct LumoBlitOptions {
    /// The level when blending is on; it is held to 0 to 15.
    std::optional<int> blendLevel = std::nullopt;

    /// A mask, addressed at the picture's own coordinates. One of 4 bits gives each pixel its level, in place of
    /// `blendLevel`; any other is read as one bit a pixel, set where the pixel is drawn.
    const LumoPixelBuffer* mask = nullptr;
};

/// Software copies between pixels of one format, at 8, 16 or 32 bits. They allocate nothing.
namespace LumoBlit {

/// Cuts `source` to a picture of the given size and, placed at the top-left of `destination`, to `bounds`. Answers
/// whether anything is left; then `destination` is what to draw on, from the top-left of `source` on.
[[nodiscard]] bool ClipRects(LumoRect& source, LumoRect& destination, const LumoRect& bounds, int sourceWidth,
                             int sourceHeight);

/// Draws `rect` of `source` with its top-left at (x, y) of `destination`, clipped to both, leaving out the pixels whose
/// raw value is `key`. Only a plain copy may overlap its source. Throws `LumoError` (bad mask) when there is something
/// to draw and the mask has no pixels or does not cover the part of `rect` that lies in the picture.
void Copy(const LumoPixelBuffer& source, const LumoRect& rect, const LumoPixelBuffer& destination, int x, int y,
          std::optional<std::uint32_t> key = std::nullopt, const LumoBlitOptions& options = {});

/// The same for a compiled image, which knows its transparent pixels itself.
void Play(const LumoCompiledImage& image, const LumoRect& rect, const LumoPixelBuffer& destination, int x, int y,
          const LumoBlitOptions& options = {});

}  // namespace LumoBlit
