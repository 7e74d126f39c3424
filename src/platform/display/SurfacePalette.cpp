/*
 * Stores palette colours and refreshes the screen's palette while a primary surface uses them.
 */
#include "platform/display/SurfacePalette.h"

#include <algorithm>

#include "platform/drawing/Screen.h"

namespace platform {

void SurfacePalette::SetEntries(int first, std::span<const Color> colors) {
    if (first < 0 || first >= kMaxPaletteSize) return;
    // With 256 entries, ten colours from 250 on store six.
    std::copy_n(colors.begin(), std::min<size_t>(colors.size(), kMaxPaletteSize - first), entries_.begin() + first);
    if (primaries_ > 0) Screen::Get().SetPalette(0, entries_);
}

}  // namespace platform
