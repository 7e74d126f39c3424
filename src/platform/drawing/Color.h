#pragma once

#include <cstdint>
#include <span>

namespace platform {

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Color&) const = default;
};

inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{255, 255, 255};

/// Whether two tables hold the same colours. Every copy to the screen asks, so this compares them as bytes.
bool SameColors(std::span<const Color> a, std::span<const Color> b);

/// Of up to 256 colours, the index of that at the least straight-line distance, the lowest among equals; 0 of none.
int FindNearest(std::span<const Color> colors, Color color);

}  // namespace platform
