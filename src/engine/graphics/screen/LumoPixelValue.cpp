/*
 * Converts colours and pixel values by drawing into worlds of one pixel and reading back what
 * landed there, so the results follow the drawing code itself. A colour is set in one such world
 * and read again; a value is stored in a source world, drawn to a destination world and read from
 * that. The worlds live only for the call.
 */
#include "engine/graphics/screen/LumoPixelValue.h"

#include "engine/graphics/worlds/LumoWinPixmapWorld.h"

namespace {

constexpr uint32_t kNoValue = 0xFFFFFFFF;

/// A world of one pixel, in which drawing shows what it makes of a colour or a value.
class SamplePixel : public LumoWinPixmapWorld {
public:
    SamplePixel(LumoPalette* palette, int depth) : depth_(depth) {
        if (depth <= 8) SetPalette(palette);
        Allocate(1, 1, depth);
    }

    LumoRGBColor GetColor() { return LumoRGBColor::From(*GetHandle()->GetPixel({0, 0})); }
    void SetColor(const LumoRGBColor& color) { GetHandle()->SetPixel({0, 0}, color.ToPlatform()); }

    uint32_t GetValue() {
        // The world may have settled on another depth than the one asked for, and its raw value
        // would then be in the wrong format.
        if (depth_ != GetDepth()) return kNoValue;
        return GetBuffer().GetValue(0, 0) << GetUnusedBits();
    }

    void SetValue(uint32_t value) {
        if (depth_ == GetDepth())
            GetHandle()->GetBitmap().Fill({0, 0, 1, 1}, (value & GetByteMask()) >> GetUnusedBits());
    }

private:
    // At depth 4 this is 4, so a pixel of 0xA is answered as 0xA0, and a given 0xA0 is stored as
    // 0xA.
    int GetUnusedBits() const { return depth_ < 8 ? 8 - depth_ : 0; }
    // Covers the whole byte below 8 bits: depth 4 gives 0xFFFFFFFF >> 24, or 0xFF, and depth 16
    // gives 0xFFFF.
    uint32_t GetByteMask() const { return kNoValue >> (32 - depth_ - GetUnusedBits()); }

    int depth_;  ///< As asked for, which need not be a depth that a world has.
};

}  // namespace

uint32_t LumoColorToPixelValue(LumoRGBColor& color, LumoPalette* palette, int depth) {
    SamplePixel pixel(palette, depth);
    pixel.SetColor(color);
    color = pixel.GetColor();
    return pixel.GetValue();
}

uint32_t LumoConvertPixelValue(uint32_t value, LumoPalette* sourcePalette, LumoPalette* destinationPalette,
                               int sourceDepth, int destinationDepth, LumoRGBColor* color) {
    SamplePixel source(sourcePalette, sourceDepth);
    SamplePixel destination(destinationPalette, destinationDepth);
    source.SetValue(value);
    source.DrawTo(destination, 0, 0);
    if (color) *color = destination.GetColor();
    return destination.GetValue();
}
