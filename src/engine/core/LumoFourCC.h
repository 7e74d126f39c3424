#pragma once

#include <cstdint>

/// A four-character code. The first letter is the most significant byte, so that a stored code reads in order.
consteval uint32_t LumoFourCC(const char (&letters)[5]) {
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i) code = code << 8 | static_cast<uint8_t>(letters[i]);
    return code;
}

inline constexpr uint32_t kLumoNullCode = LumoFourCC("null");
