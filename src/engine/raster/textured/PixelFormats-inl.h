// Compiled once for each instruction set, hence the guard that toggles.
#if defined(PADDOCK_TEXTURED_PIXEL_FORMATS_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef PADDOCK_TEXTURED_PIXEL_FORMATS_INL_H
#undef PADDOCK_TEXTURED_PIXEL_FORMATS_INL_H
#else
#define PADDOCK_TEXTURED_PIXEL_FORMATS_INL_H
#endif

#include "engine/raster/textured/Lanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace textured::HWY_NAMESPACE {

/// A vector of colours, with `ChannelBits` bits in each channel.
struct Colors {
    Words red, green, blue;
};

/// How a format's pixels are taken apart and put together. With a `kHalfMask`, the half mix is done on whole pixels
/// that have lost the lowest bit of each channel; without, channel by channel.
template <TexturedFormat format>
struct PixelFormat;

template <int redShift, int greenShift, uint32_t halfMask>
struct SixteenBitFormat {
    using Pixel = uint16_t;
    static constexpr uint32_t kHalfMask = halfMask;

    static TEXTURED_STAGE Colors Unpack(const Target&, Words pixels) {
        return {Field<redShift, 5>(pixels), Field<greenShift, 5>(pixels), Field<0, 5>(pixels)};
    }
    static TEXTURED_STAGE Words Pack(const Target&, Colors colors) {
        return hn::ShiftLeft<redShift>(colors.red) | hn::ShiftLeft<greenShift>(colors.green) | colors.blue;
    }
};

template <>
struct PixelFormat<TexturedFormat::Rgb565> : SixteenBitFormat<11, 6, 0xF7DE> {};

template <>
struct PixelFormat<TexturedFormat::Rgb555> : SixteenBitFormat<10, 5, 0xFBDE> {};

template <>
struct PixelFormat<TexturedFormat::Indexed8> {
    using Pixel = uint8_t;
    static constexpr uint32_t kHalfMask = 0;

    static TEXTURED_STAGE Colors Unpack(const Target& target, Words pixels) {
        const Words entries = LookUp<uint32_t>(target.indexToColor, pixels);
        return {Field<0, 5>(entries), Field<8, 5>(entries), Field<16, 5>(entries)};
    }
    static TEXTURED_STAGE Words Pack(const Target& target, Colors colors) {
        return LookUp<uint8_t>(target.colorToIndex, PixelFormat<TexturedFormat::Rgb555>::Pack(target, colors));
    }
};

template <>
struct PixelFormat<TexturedFormat::Rgb32> {
    using Pixel = uint32_t;
    static constexpr uint32_t kHalfMask = 0;

    /// Red is the whole upper half: the top byte, which the engine keeps at 0, is carried along with it.
    static TEXTURED_STAGE Colors Unpack(const Target&, Words pixels) {
        return {hn::ShiftRight<16>(pixels), Field<8, 8>(pixels), Field<0, 8>(pixels)};
    }
    static TEXTURED_STAGE Words Pack(const Target&, Colors colors) {
        return hn::ShiftLeft<16>(colors.red) | hn::ShiftLeft<8>(colors.green) | colors.blue;
    }
};

}  // namespace textured::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
