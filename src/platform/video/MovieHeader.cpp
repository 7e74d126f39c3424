/*
 * Checks the fixed-size start of a movie and turns its little-endian fields into a MovieHeader, or
 * gives nothing as soon as one check fails.
 */
#include "platform/video/MovieHeader.h"

#include <cstring>

#include "platform/system/LittleEndian.h"

namespace platform {
namespace {

// Byte offsets from the start of the file. The last field read ends at byte 56, well within the
// size that Parse demands first.
enum Field : size_t { kWidth = 4, kHeight = 8, kFrameCount = 12, kPeriod = 16, kFlags = 20, kTreeBytes = 52 };
enum Flag : uint32_t { kRingFrame = 1, kInterlaced = 2, kDoubled = 4 };

constexpr uint32_t kMaxFrameCount = 0xFFFFFF;
/// An hour, which keeps every time and sample count within 64 bits.
constexpr int64_t kLongestPeriod = 3'600'000'000;

/// A positive period is in milliseconds, a negative one in tens of microseconds, and 0 means ten frames a second.
int64_t Microseconds(int64_t period) {
    // For example, 67 gives 67000 microseconds and -6667 gives 66670.
    if (period == 0) return 100'000;
    return period > 0 ? period * 1000 : period * -10;
}

}  // namespace

std::optional<MovieHeader> MovieHeader::Parse(std::span<const uint8_t> bytes) {
    if (bytes.size() < kSize) return std::nullopt;
    if (std::memcmp(bytes.data(), "SMK2", 4) != 0 && std::memcmp(bytes.data(), "SMK4", 4) != 0) return std::nullopt;
    const auto field = [&](Field offset) { return LoadLittleEndian<uint32_t>(bytes, offset); };
    // The comparison is unsigned, so a field with its top bit set is too large, not negative, and
    // the casts to int below keep their value.
    const auto isWithin = [&](Field offset, uint32_t max) { return field(offset) >= 1 && field(offset) <= max; };
    if (!isWithin(kWidth, kMaxExtent) || !isWithin(kHeight, kMaxExtent) || !isWithin(kFrameCount, kMaxFrameCount))
        return std::nullopt;

    // The sign is restored before widening to 64 bits; even the lowest value, -2147483648, becomes
    // 21474836480 without overflow and is then refused as too long.
    const int64_t period = Microseconds(static_cast<int32_t>(field(kPeriod)));
    if (period > kLongestPeriod) return std::nullopt;

    return MovieHeader{.width = static_cast<int>(field(kWidth)),
                       .storedHeight = static_cast<int>(field(kHeight)),
                       .frameCount = static_cast<int>(field(kFrameCount)),
                       .frameMicroseconds = period,
                       .hasRingFrame = (field(kFlags) & kRingFrame) != 0,
                       .doubleHeight = (field(kFlags) & (kInterlaced | kDoubled)) != 0,
                       .treeBytes = field(kTreeBytes)};
}

}  // namespace platform
