#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/drawing/Color.h"
#include "platform/drawing/Geometry.h"
#include "sample/writers/Bytes.h"

namespace sample {

using Palette = std::array<platform::Color, 256>;

/// The index at which movie anims are transparent. A scene's palette has magenta here, and nowhere else.
inline constexpr uint8_t kKeyIndex = 254;

/// 256 different colours: black first, white last, magenta at `kKeyIndex`, and a colour cube between.
const Palette& StandardPalette();

/// An 8-bit picture to draw in and to store.
///
///     Picture(16, 16, kKeyIndex).Fill({4, 4, 12, 12}, 37).WithKey()
struct Picture {
    Picture(int pixelsAcross, int pixelsDown, uint8_t index = 0, const Palette& colors = StandardPalette());

    uint8_t& At(int x, int y) { return pixels.at(static_cast<size_t>(y) * width + x); }
    uint8_t At(int x, int y) const { return pixels.at(static_cast<size_t>(y) * width + x); }

    /// Whatever part of `area` lies outside the picture is left out.
    Picture& Fill(const platform::Rect& area, uint8_t index);

    /// Makes an index transparent. No other entry of the palette may have its colour.
    Picture& WithKey(uint8_t index = kKeyIndex);

    int width;
    int height;
    Bytes pixels;  ///< Rows of `width` indices, from the top.
    Palette palette;
    std::optional<uint8_t> key;
};

/// The body of a 'Canv' chunk, which carries its palette.
Bytes WriteCanvas(const Picture& picture);

/// The body of a 'BLIT' chunk: a compiled image, whose indices mean whatever the scene's palette says.
Bytes WriteBlit(const Picture& picture);

}  // namespace sample
