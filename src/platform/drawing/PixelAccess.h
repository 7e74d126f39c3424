#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "platform/drawing/PixelFormat.h"

// Raw pixels in a row, for this library's own loops.

namespace platform {

/// Calls `function` with the format as a compile-time constant, so that a pixel loop is made once for each.
template <class Function>
decltype(auto) WithFormat(PixelFormat format, Function function) {
    using enum PixelFormat;
    switch (format) {
        case Indexed1: return function(std::integral_constant<PixelFormat, Indexed1>());
        case Indexed4: return function(std::integral_constant<PixelFormat, Indexed4>());
        case Indexed8: return function(std::integral_constant<PixelFormat, Indexed8>());
        case Rgb555: return function(std::integral_constant<PixelFormat, Rgb555>());
        case Rgb565: return function(std::integral_constant<PixelFormat, Rgb565>());
        case Rgb32: break;
    }
    return function(std::integral_constant<PixelFormat, Rgb32>());
}

/// The bits of a pixel that carry its index or its colour.
constexpr std::uint32_t GetValueBits(PixelFormat format) {
    const ChannelMasks masks = GetChannelMasks(format);
    return IsIndexed(format) ? (1u << BitsPerPixel(format)) - 1 : masks.red | masks.green | masks.blue;
}

template <PixelFormat format>
class PixelAccess {
public:
    static std::uint32_t Read(const std::uint8_t* row, int x) {
        if constexpr (kBits < 8) {
            return row[x * kBits / 8] >> GetShift(x) & GetValueBits(format);
        } else {
            Word word;
            std::memcpy(&word, row + x * sizeof word, sizeof word);
            return word;
        }
    }

    static void Write(std::uint8_t* row, int x, std::uint32_t value) {
        if constexpr (kBits < 8) {
            std::uint8_t& byte = row[x * kBits / 8];
            const std::uint32_t bits = GetValueBits(format) << GetShift(x);
            byte = static_cast<std::uint8_t>((byte & ~bits) | (value << GetShift(x) & bits));
        } else {
            const auto word = static_cast<Word>(value);
            std::memcpy(row + x * sizeof word, &word, sizeof word);
        }
    }

private:
    static constexpr int kBits = BitsPerPixel(format);
    using Word =
        std::conditional_t<kBits == 32, std::uint32_t, std::conditional_t<kBits == 16, std::uint16_t, std::uint8_t>>;

    static constexpr int GetShift(int x) { return 8 - kBits - x * kBits % 8; }
};

/// The colour of a raw value, where `colors` are those of an indexed format.
inline Color GetColorOfValue(PixelFormat format, std::span<const Color> colors, std::uint32_t value) {
    if (!IsIndexed(format)) return UnpackColor(format, value);
    return value < colors.size() ? colors[value] : kBlack;
}

/// The raw value that comes nearest to a colour.
inline std::uint32_t GetValueOfColor(PixelFormat format, std::span<const Color> colors, Color color) {
    return IsIndexed(format) ? static_cast<std::uint32_t>(FindNearest(colors, color)) : PackColor(format, color);
}

/// The first of `colors`, as many as the pixels of a format can index.
inline std::span<const Color> GetReachableColors(PixelFormat format, std::span<const Color> colors) {
    const std::size_t reach = IsIndexed(format) ? std::size_t{1} << BitsPerPixel(format) : 0;
    return colors.first(std::min(colors.size(), reach));
}

}  // namespace platform
