#pragma once

#include <cstddef>
#include <cstdint>

// Routines on one run of bytes within a row. None needs aligned addresses.

/// A pixel of 8, 16 or 32 bits, repeated through 32.
constexpr std::uint32_t LumoFillPattern(std::uint32_t value, int depth) {
    switch (depth) {
        case 8: return (value & 0xFF) * 0x01010101;
        case 16: return (value & 0xFFFF) * 0x00010001;
        default: return value;
    }
}

/// Fills `count` bytes with a 32-bit pattern, repeated from its first byte in memory.
void LumoFillSpan(std::uint8_t* start, std::uint32_t pattern, std::size_t count);

/// Stores (destination AND keep) OR data over `count` bytes.
void LumoMergeSpan(std::uint8_t* destination, const std::uint8_t* data, const std::uint8_t* keep, std::size_t count);

/// Fills the whole pixels within `count` bytes of video memory, at the depth `LumoVideoMemoryDepth`. While that is 0 it
/// does nothing.
void LumoFillPixels(std::uint8_t* destination, std::uint32_t value, std::size_t count);

/// Copies `count` bytes; into video memory, the whole pixels within them.
void LumoCopyPixels(std::uint8_t* destination, const std::uint8_t* source, std::size_t count);

/// Draws `count` bytes of a masked group, whose keep masks lie `words` 32-bit words after its data. Each bit of normal
/// memory that a keep mask sets stays, under the data; a pixel of video memory takes its data where its keep mask is 0
/// and stays elsewhere.
void LumoMaskCopyPixels(std::uint8_t* destination, const std::uint8_t* data, std::size_t count, std::size_t words);
