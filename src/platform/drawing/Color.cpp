/*
 * Compares colour tables and finds the entry nearest to a colour by squared distance.
 */
#include "platform/drawing/Color.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>
#include <type_traits>

namespace platform {

bool SameColors(std::span<const Color> a, std::span<const Color> b) {
    // Padding bytes could make equal colours differ under `memcmp`.
    static_assert(std::has_unique_object_representations_v<Color>);
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size_bytes()) == 0);
}

int FindNearest(std::span<const Color> colors, Color color) {
    // The index rides below the distance, so one minimum finds the nearest and breaks the tie.
    constexpr int kIndexBits = 8;
    assert(colors.size() <= 1u << kIndexBits);
    int best = colors.empty() ? 0 : INT_MAX;
    int index = 0;
    for (const Color entry : colors) {
        const int red = entry.red - color.red, green = entry.green - color.green, blue = entry.blue - color.blue;
        // Distance 3 at index 5 gives 3 * 256 + 5 = 773, which beats 775 for index 7. The largest
        // distance, 195075, still fits after the shift.
        best = std::min(best, (red * red + green * green + blue * blue) << kIndexBits | index++);
    }
    return best & ((1 << kIndexBits) - 1);
}

}  // namespace platform
