#pragma once

#include <cstdint>

#include "platform/drawing/Color.h"

namespace platform {

/// How a bitmap holds its pixels. Those smaller than a byte start at the byte's most significant end; those larger are
/// in the machine's byte order.
enum class PixelFormat {
    Indexed1,
    Indexed4,
    Indexed8,
    Rgb555,
    Rgb565,
    Rgb32,  ///< 0x00RRGGBB
};

constexpr int BitsPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::Indexed1: return 1;
        case PixelFormat::Indexed4: return 4;
        case PixelFormat::Indexed8: return 8;
        case PixelFormat::Rgb555:
        case PixelFormat::Rgb565: return 16;
        case PixelFormat::Rgb32: break;
    }
    return 32;
}

constexpr bool IsIndexed(PixelFormat format) { return BitsPerPixel(format) <= 8; }

/// The bits that each channel takes in a pixel; all 0 for an indexed format.
struct ChannelMasks {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
};

constexpr ChannelMasks GetChannelMasks(PixelFormat format) {
    switch (format) {
        case PixelFormat::Rgb555: return {0x7C00, 0x03E0, 0x001F};
        case PixelFormat::Rgb565: return {0xF800, 0x07E0, 0x001F};
        case PixelFormat::Rgb32: return {0xFF0000, 0x00FF00, 0x0000FF};
        default: return {};
    }
}

/// The pixel value of a colour in a format that is not indexed: the top bits of each channel.
constexpr std::uint32_t PackColor(PixelFormat format, Color color) {
    const std::uint32_t red = color.red, green = color.green, blue = color.blue;
    switch (format) {
        case PixelFormat::Rgb555: return red >> 3 << 10 | green >> 3 << 5 | blue >> 3;
        case PixelFormat::Rgb565: return red >> 3 << 11 | green >> 2 << 5 | blue >> 3;
        default: return red << 16 | green << 8 | blue;
    }
}

/// The colour of a pixel value in a format that is not indexed. A narrow channel repeats its top bits below, so that
/// full intensity stays full.
constexpr Color UnpackColor(PixelFormat format, std::uint32_t pixel) {
    const auto channel = [pixel](int shift, int bits) {
        const std::uint32_t value = pixel >> shift & ((1u << bits) - 1);
        return static_cast<std::uint8_t>(value << (8 - bits) | value >> (2 * bits - 8));
    };
    switch (format) {
        case PixelFormat::Rgb555: return {channel(10, 5), channel(5, 5), channel(0, 5)};
        case PixelFormat::Rgb565: return {channel(11, 5), channel(5, 6), channel(0, 5)};
        default: return {channel(16, 8), channel(8, 8), channel(0, 8)};
    }
}

}  // namespace platform
