#pragma once

#include <cstddef>
#include <cstdint>

// The layout of a compiled image, in memory and in stored pictures alike. All numbers are little-endian.
//
//     LumoCompHeader
//     height x u32     the offset of each row's first record
//     records          row after row, without gaps
//
// A record is a prefix and a body. The prefix is a u32 P, wherever the record before ended, and then the P bytes of
// padding that bring the body to a multiple of 4. The body is a u16 code and, but for the end of a row, a u16 count n
// of destination bytes and the code's payload.

struct LumoCompHeader {
    std::int16_t height;
    std::int16_t width;
    std::int16_t sourceRowBytes;  ///< Nothing reads it back.
    std::int16_t depth;
    std::uint32_t tablePrefix;  ///< 0, since the row table is aligned as it stands.
};
static_assert(sizeof(LumoCompHeader) == 12);

enum class LumoCompCode : std::uint16_t {
    Skip = 0,   ///< No payload.
    Fill = 1,   ///< The pixel, repeated to 4 bytes.
    Copy = 2,   ///< n bytes of pixels.
    Group = 3,  ///< A u32 n / 4; n bytes of pixels, 0 where transparent; n bytes of keep masks, 0xFF where transparent.
    EndOfRow = 4,
};

namespace LumoCompFormat {

/// A masked group is a multiple of this many pixels, so the last one of a row can reach past the image's width.
inline constexpr int kGroupPixels = 8;

/// Counts are signed where they are stored.
inline constexpr int kMaxRowBytes = 32767;

inline constexpr std::size_t kWordSize = 4;

/// The padding of the record whose prefix lies at `offset`.
constexpr std::size_t GetPadding(std::size_t offset) { return -offset % kWordSize; }

constexpr std::size_t GetRowEntryOffset(int row) {
    return sizeof(LumoCompHeader) + static_cast<std::size_t>(row) * kWordSize;
}

}  // namespace LumoCompFormat
