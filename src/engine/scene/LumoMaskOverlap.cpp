#include "engine/scene/LumoMaskOverlap.h"

#include <algorithm>
#include <cstdint>

namespace {

/// However these lie across bytes, they fit in 64 bits.
constexpr int kPixelsPerStep = 56;

/// `count` pixels of a row from column `x`, the last of them in the lowest bit.
uint64_t ReadPixels(const uint8_t* row, int x, int count) {
    const int last = x + count - 1;
    uint64_t bits = 0;
    for (int byte = x / 8; byte <= last / 8; ++byte) bits = bits << 8 | row[byte];
    return bits >> (7 - last % 8) & ((uint64_t{1} << count) - 1);
}

}  // namespace

bool LumoMaskOverlap(const LumoPixelBuffer& first, const LumoPixelBuffer& second, LumoPoint offset) {
    if (!first.pixels || !second.pixels || first.depth != 1 || second.depth != 1) return false;
    const LumoRect secondRect = LumoRect::At(offset.x, offset.y, second.width, second.height);
    const LumoRect shared = secondRect.Intersection({0, 0, first.width, first.height});
    for (int y = shared.top; y < shared.bottom; ++y) {
        for (int x = shared.left; x < shared.right; x += kPixelsPerStep) {
            const int count = std::min(kPixelsPerStep, shared.right - x);
            if (ReadPixels(first.GetRow(y), x, count) & ReadPixels(second.GetRow(y - offset.y), x - offset.x, count))
                return true;
        }
    }
    return false;
}
