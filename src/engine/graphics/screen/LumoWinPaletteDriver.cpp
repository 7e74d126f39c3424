/*
 * Shows a palette on a screen of 8 bits or fewer by selecting a logical palette into the display
 * context and realizing it, then copies the resulting system palette into a second one, from which
 * reads are answered. The first selection keeps the palette it displaced, and the destructor
 * selects that again. On deeper screens palettes are neither set nor read.
 */
#include "engine/graphics/screen/LumoWinPaletteDriver.h"

#include <algorithm>

#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/colour/LumoScreenTables.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "platform/drawing/Screen.h"

namespace {

/// The entries of the system palette that the desktop's static colours leave free.
constexpr int kFreeEntries = 236;

/// As many of the colours as the screen's pixels can index.
std::span<const platform::Color> Indexable(std::span<const platform::Color> colors) {
    // At depth 4 this keeps at most 16 colours, at depth 8 at most 256.
    return colors.first(std::min(colors.size(), size_t{1} << GetScreenDevice().GetDepth()));
}

}  // namespace

LumoWinPaletteDriver::LumoWinPaletteDriver() {
    if (!LumoWinPaletteDriver::IsPaletteDevice()) return;
    const auto colors = Indexable(GetScreenDevice().GetDisplayContext().GetPaletteEntries());
    shown_ = std::make_shared<platform::LogicalPalette>(colors);
    mirror_ = std::make_shared<platform::LogicalPalette>(colors);
}

LumoWinPaletteDriver::~LumoWinPaletteDriver() {
    if (!shown_) return;
    // Goes through the current device, so a device that is being destroyed has to make itself
    // current first.
    if (replaced_) GetScreenDevice().GetDisplayContext().SelectPalette(*replaced_);
    platform::Screen::Get().SetPaletteUse(platform::PaletteUse::Static);
}

void LumoWinPaletteDriver::SetPalette(LumoPalette& palette, uint32_t) {
    if (!IsPaletteDevice() || palette.GetCount() == 0) return;
    // A palette of 256 colours needs the static entries as well; one of 236 leaves them to the
    // desktop.
    if (!paletteOnly_ && palette.GetCount() > kFreeEntries)
        platform::Screen::Get().SetPaletteUse(platform::PaletteUse::NoStatic);

    // There is none yet if the driver was made on a deeper screen that has since changed to 8 bits
    // or fewer.
    if (shown_)
        shown_->SetEntries(0, palette.GetColorTable());
    else
        shown_ = std::make_shared<platform::LogicalPalette>(palette.GetColorTable());

    LumoWinScreenDevice& screen = GetScreenDevice();
    // Only the first selection counts: a later one would hand back this driver's own palette, and
    // the destructor would restore the wrong one.
    if (!replaced_) replaced_ = screen.GetDisplayContext().SelectPalette(shown_);
    LumoScreenTablesValid = false;
    if (paletteOnly_) return;

    // The order matters: realizing settles the system palette, the mirror copies it, and only then
    // does the device take over the colours.
    screen.GetDisplayContext().RealizePalette();
    GetSystemPalette();
    screen.RestorePalette();
}

void LumoWinPaletteDriver::GetPalette(LumoPalette& palette) {
    if (!IsPaletteDevice()) return;
    palette.FillFromScreen(Indexable(mirror_ ? mirror_->GetEntries() : platform::Screen::Get().GetPalette()));
}

bool LumoWinPaletteDriver::IsPaletteDevice() { return GetScreenDevice().GetDepth() <= 8; }

std::shared_ptr<platform::LogicalPalette> LumoWinPaletteDriver::GetHPalette() {
    return IsPaletteDevice() ? mirror_ : nullptr;
}

void LumoWinPaletteDriver::GetSystemPalette() {
    if (mirror_) mirror_->SetEntries(0, platform::Screen::Get().GetPalette());
}
