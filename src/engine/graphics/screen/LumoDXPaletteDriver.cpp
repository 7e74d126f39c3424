/*
 * Shows a palette by writing its colours to the surface palette that the screen device hands out,
 * then letting the base driver do its part. To get black at index 0 it edits the caller's palette
 * for the duration of the call and puts the old colours back afterwards. Where the device has no
 * surface palette, both directions do nothing.
 */
#include "engine/graphics/screen/LumoDXPaletteDriver.h"

#include <algorithm>
#include <array>

#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/screen/LumoDXScreenDevice.h"
#include "platform/display/SurfacePalette.h"

namespace {

/// Returns whether it changed the palette.
bool PutBlackFirst(LumoPalette& palette) {
    if (palette.GetCount() != LumoPalette::kMaxEntries) {
        palette.SetEntry(kLumoBlack, 0);
        return true;
    }
    const int last = LumoPalette::kMaxEntries - 1;
    const LumoRGBColor first = palette.GetEntry(0);
    // A full palette is left alone if it already starts with black, or if its last entry is not
    // black, since the swap would then lose a colour. With red at 0 and black at 255, the two
    // change places.
    if (first == kLumoBlack || palette.GetEntry(last) != kLumoBlack) return false;
    palette.SetEntry(kLumoBlack, 0);
    palette.SetEntry(first, last);
    return true;
}

}  // namespace

LumoDXPaletteDriver::LumoDXPaletteDriver(LumoDXScreenDevice& device) : device_(device) { paletteOnly_ = true; }

void LumoDXPaletteDriver::SetPalette(LumoPalette& palette, uint32_t options) {
    const auto surfacePalette = device_.CreateDDPalette();
    if (!surfacePalette) return;

    // Both end colours are saved before `PutBlackFirst` can alter them. For an empty palette
    // `last` is -1, an index that `SetEntry` ignores.
    const int last = palette.GetCount() - 1;
    const LumoRGBColor firstColor = palette.GetEntry(0);
    const LumoRGBColor lastColor = palette.GetEntry(last);
    const bool changed = !(options & kKeepFirstEntry) && PutBlackFirst(palette);
    surfacePalette->SetEntries(0, palette.GetColorTable());
    LumoWinPaletteDriver::SetPalette(palette, options);
    if (!changed) return;
    palette.SetEntry(firstColor, 0);
    palette.SetEntry(lastColor, last);
}

void LumoDXPaletteDriver::GetPalette(LumoPalette& palette) {
    const auto surfacePalette = device_.CreateDDPalette();
    if (!surfacePalette) return;
    const std::span<const platform::Color> shown = surfacePalette->GetEntries();
    // Starts out black, so indices beyond the colours shown are handed over as black.
    std::array<LumoRGBColor, LumoPalette::kMaxEntries> colors;
    std::transform(shown.begin(), shown.end(), colors.begin(), LumoRGBColor::From);
    palette.SetEntries(colors);
}
