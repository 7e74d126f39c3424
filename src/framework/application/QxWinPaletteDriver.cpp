/*
 * Takes over the system palette for the program's own colours and gives it back on destruction.
 * The constructor selects a grey palette into the display context, SetPalette then replaces its
 * middle entries and realizes it, and the mirror keeps what the screen made of that for
 * GetPalette. On a screen deeper than 8 bits no palette is made, and SetPalette and GetPalette do
 * nothing.
 */
#include "framework/application/QxWinPaletteDriver.h"

#include <algorithm>
#include <vector>

#include "engine/core/LumoLog.h"
#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/colour/LumoScreenTables.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"

namespace {

using platform::Screen;

constexpr int kPaletteDepth = 8;
/// The entries between black and white.
constexpr size_t kFirstAnimated = 1;
constexpr size_t kAnimatedCount = 254;

size_t ScreenColorCount() { return size_t{1} << std::min(GetScreenDevice().GetDepth(), kPaletteDepth); }

std::span<const platform::Color> SystemPalette() { return Screen::Get().GetPalette().first(ScreenColorCount()); }

std::vector<platform::Color> GreyRamp() {
    std::vector<platform::Color> ramp(ScreenColorCount());
    uint8_t grey = 0;
    for (platform::Color& color : ramp) {
        color = {grey, grey, grey};
        ++grey;
    }
    return ramp;
}

}  // namespace

QxWinPaletteDriver::QxWinPaletteDriver() : display_(GetScreenDevice().GetDisplayContext()) {
    // Saved before the static colours are given up, since the destructor puts these back last.
    for (size_t part = 0; part < savedSystemColors_.size(); ++part)
        savedSystemColors_[part] = Screen::Get().GetSystemColor(static_cast<platform::SystemColor>(part));
    Screen::Get().SetPaletteUse(platform::PaletteUse::NoStatic);
    if (!QxWinPaletteDriver::IsPaletteDevice()) return;

    shown_ = std::make_shared<platform::LogicalPalette>(GreyRamp());
    mirror_ = std::make_shared<platform::LogicalPalette>(*shown_);
    previous_ = display_.SelectPalette(shown_);
    display_.RealizePalette();
}

QxWinPaletteDriver::~QxWinPaletteDriver() {
    // Asks for the palette and not for the depth, which may have changed since the constructor
    // ran.
    if (shown_) {
        display_.SelectPalette(previous_);
        Screen::Get().Realize(display_.GetPaletteEntries());
    }
    Screen::Get().SetPaletteUse(platform::PaletteUse::Static);
    for (size_t part = 0; part < savedSystemColors_.size(); ++part)
        Screen::Get().SetSystemColor(static_cast<platform::SystemColor>(part), savedSystemColors_[part]);
}

void QxWinPaletteDriver::SetPalette(LumoPalette& palette, uint32_t /*options*/) {
    const std::span<const platform::Color> colors = palette.GetColorTable();
    if (!GetHPalette() || colors.empty()) return;

    // A table of 256 colours fills entries 1 to 254, and one of 16 fills 1 to 15. The check for an
    // empty table above keeps size() - 1 from wrapping round.
    shown_->SetEntries(kFirstAnimated, colors.subspan(kFirstAnimated, std::min(colors.size() - 1, kAnimatedCount)));
    // The call to Realize inside the log line does the work, so the line cannot be dropped with
    // the logging. GetSystemPalette has to follow it, to copy the colours as they are now.
    LumoLog("RealizePalette: %d colors realized.\n", Screen::Get().Realize(shown_->GetEntries()));
    GetSystemPalette();
    LumoScreenTablesValid = false;
    GetScreenDevice().RestorePalette();
}

void QxWinPaletteDriver::GetPalette(LumoPalette& palette) {
    if (IsPaletteDevice()) palette.FillFromScreen(mirror_ ? mirror_->GetEntries() : SystemPalette());
}

bool QxWinPaletteDriver::IsPaletteDevice() { return GetScreenDevice().GetDepth() <= kPaletteDepth; }

std::shared_ptr<platform::LogicalPalette> QxWinPaletteDriver::GetHPalette() {
    return IsPaletteDevice() ? shown_ : nullptr;
}

void QxWinPaletteDriver::GetSystemPalette() {
    if (mirror_) mirror_->SetEntries(0, SystemPalette());
}
