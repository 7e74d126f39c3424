#pragma once

#include <cstdint>

// The process-wide state that all pixel code reads. Whoever needs another value changes it for the length of the work.

/// Whether 16-bit pixels are 5-6-5; otherwise they are 5-5-5.
inline bool LumoUse565 = true;

/// The destination's depth while a draw writes into video memory, else 0.
inline int LumoVideoMemoryDepth = 0;

/// A palette entry cut to five bits a channel.
struct alignas(4) LumoTranslatorEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t unused = 0;

    bool operator==(const LumoTranslatorEntry&) const = default;
};

// The tables of the colour translator that was last made current. They belong to the translator, so whoever draws into
// 8-bit pixels selects one first.

/// 256 entries, by palette index.
inline const LumoTranslatorEntry* LumoCurrentTranslatorEntries = nullptr;

/// 4,096 palette indices, by 4:4:4 colour.
inline const std::uint8_t* LumoCurrentInverseCube = nullptr;

/// 32,768 palette indices, by 5:5:5 colour.
inline const std::uint8_t* LumoCurrentColorTable555 = nullptr;
