/*
 * Fills, merges and copies runs of bytes, by whole pixels while `LumoVideoMemoryDepth` is set. The
 * pixel routines read that depth on every call, cut the count to fit it, and then use the span
 * routines or copy directly. The depth must therefore be set before the call and match the
 * destination.
 */
#include "engine/blit/LumoSpans.h"

#include <algorithm>
#include <cstring>

#include "engine/blit/LumoPixelState.h"
#include "engine/blit/LumoUnaligned.h"

namespace {

/// The bytes that video memory takes in one store.
std::size_t GetVideoPixelSize() {
    // Depth 0 gives 1 as well, so `CutToVideoPixels` leaves counts for normal memory whole; at 32
    // bits it cuts 7 to 4.
    switch (LumoVideoMemoryDepth) {
        case 16: return 2;
        case 32: return 4;
        default: return 1;
    }
}

std::size_t CutToVideoPixels(std::size_t count) { return count - count % GetVideoPixelSize(); }

}  // namespace

void LumoFillSpan(std::uint8_t* start, std::uint32_t pattern, std::size_t count) {
    const std::size_t whole = count - count % sizeof pattern;
    for (std::size_t at = 0; at < whole; at += sizeof pattern) LumoStoreUnaligned(start + at, pattern);
    // The lowest byte comes first in memory, so shifting down continues the pattern: 0x44332211
    // over 6 bytes ends in 11 22.
    for (std::size_t at = whole; at < count; ++at, pattern >>= 8) start[at] = static_cast<std::uint8_t>(pattern);
}

void LumoMergeSpan(std::uint8_t* destination, const std::uint8_t* data, const std::uint8_t* keep, std::size_t count) {
    const auto merge = [&]<class Unit>(std::size_t at, Unit) {
        const auto kept = LumoLoadUnaligned<Unit>(destination + at) & LumoLoadUnaligned<Unit>(keep + at);
        // `&` and `|` promote bytes to int; without the cast the store would write four bytes
        // instead of one.
        LumoStoreUnaligned(destination + at, static_cast<Unit>(kept | LumoLoadUnaligned<Unit>(data + at)));
    };
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= count; at += sizeof(std::uint64_t)) merge(at, std::uint64_t{});
    for (; at < count; ++at) merge(at, std::uint8_t{});
}

void LumoFillPixels(std::uint8_t* destination, std::uint32_t value, std::size_t count) {
    const int depth = LumoVideoMemoryDepth;
    if (depth == 8 || depth == 16 || depth == 32)
        LumoFillSpan(destination, LumoFillPattern(value, depth), CutToVideoPixels(count));
}

void LumoCopyPixels(std::uint8_t* destination, const std::uint8_t* source, std::size_t count) {
    std::memcpy(destination, source, CutToVideoPixels(count));
}

void LumoMaskCopyPixels(std::uint8_t* destination, const std::uint8_t* data, std::size_t count, std::size_t words) {
    const std::uint8_t* const keep = data + words * sizeof(std::uint32_t);
    if (LumoVideoMemoryDepth == 0) return LumoMergeSpan(destination, data, keep, count);
    // Video memory is written in whole pixels and not read back: a pixel takes its data or stays.
    const std::size_t size = GetVideoPixelSize();
    // One set mask bit is enough to leave the whole pixel: at 16 bits, mask bytes 00 01 skip both.
    for (std::size_t at = 0; at < CutToVideoPixels(count); at += size)
        if (std::all_of(keep + at, keep + at + size, [](std::uint8_t byte) { return byte == 0; }))
            std::memcpy(destination + at, data + at, size);
}
