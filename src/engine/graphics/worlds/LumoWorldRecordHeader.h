#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/LumoFourCC.h"
#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/colour/LumoRGBColor.h"

class LumoStream;

/// A 5-5-5 pixel as 5-6-5. The new lowest bit of green repeats its highest, so that full green stays full.
constexpr uint16_t LumoWiden555(uint16_t pixel) {
    return static_cast<uint16_t>((pixel & 0x7FE0) << 1 | (pixel & 0x0200) >> 4 | (pixel & 0x001F));
}

/// A 5-6-5 pixel as 5-5-5.
constexpr uint16_t LumoNarrow565(uint16_t pixel) {
    return static_cast<uint16_t>((pixel >> 1 & 0x7FE0) | (pixel & 0x001F));
}

/// What a stored gfx world holds ahead of its rows. Reading checks nothing: that is for whoever goes on to the pixels.
struct LumoWorldRecordHeader {
    static constexpr uint32_t kTag = LumoFourCC("LmGW");
    static constexpr int8_t kKeyAsValue = 1;

    uint32_t tag = kTag;
    int16_t width = 0;
    int16_t height = 0;
    int16_t depth = 0;
    uint8_t unit = 0;              ///< Of the row packing: 0 bytes, 1 16-bit words, 2 32-bit words.
    int8_t keyForm = kKeyAsValue;  ///< 0: the key is stored as a colour. Above: as a pixel value. Below: not at all.
    int16_t rowLength = 0;
    bool hasKey = false;
    LumoRGBColor keyColor;  ///< In form 0.
    uint32_t keyValue = 0;  ///< In the later forms; at 16 bits, in the layout that `LumoUse565` says.
    std::unique_ptr<LumoPalette> palette;

    /// Reads the fields from the tag to the row length.
    void ReadShape(LumoStream& stream);

    /// Reads the rest.
    void ReadKeyAndPalette(LumoStream& stream);

    /// Always stores the key as a value.
    void Write(LumoStream& stream) const;
};
