/*
 * Doubles pixels row by row, clipped to the target.
 */
#include "platform/video/MovieBuffer.h"

#include <algorithm>

namespace platform {

void BlitDoubled(const MovieBuffer& source, const MovieBuffer& target) {
    const int width = std::min(2 * source.width, target.width);
    const int height = std::min(2 * source.height, target.height);
    for (int y = 0; y < height; y += 2) {
        const uint8_t* from = source.Row(y / 2);
        uint8_t* to = target.Row(y);
        for (ptrdiff_t x = 0; x < width / 2; ++x) to[2 * x] = to[2 * x + 1] = from[x];
        // An odd width ends in half a pair: source width 3 and target width 5 give two pairs, then
        // to[4] = from[2].
        if (width % 2 != 0) to[width - 1] = from[width / 2];
        if (y + 1 < height) std::copy_n(to, width, target.Row(y + 1));
    }
}

}  // namespace platform
