/*
 * Keeps the frame buffer, the system palette and the desktop's colours together. Each method that
 * changes the palette passes it on to the frame buffer's colour table afterwards, and SetMode does
 * so for a new buffer; new code that touches palette_ must do the same, or the two drift apart.
 */
#include "platform/drawing/Screen.h"

#include <algorithm>
#include <utility>

#include "platform/system/ProcessWide.h"

namespace platform {
namespace {

constexpr std::size_t kStaticEntriesAtEachEnd = 10;

constinit ProcessWide<Screen> theScreen;

Color GetDefaultColor(SystemColor part) {
    using enum SystemColor;
    switch (part) {
        case ButtonHighlight:
        case CaptionText:
        case HighlightText:
        case InfoBackground:
        case Window: return kWhite;
        case ButtonFace:
        case Light:
        case ActiveBorder:
        case InactiveBorder:
        case InactiveCaptionText:
        case Menu:
        case ScrollBar: return {192, 192, 192};
        case ButtonShadow:
        case Workspace:
        case GrayText:
        case InactiveCaption: return {128, 128, 128};
        case ActiveCaption:
        case Highlight: return {0, 0, 128};
        // Background ends up here too, which makes the first desktop black.
        default: return kBlack;
    }
}

}  // namespace

Screen& Screen::Get() { return *theScreen; }

Screen::Screen() {
    // The palette must be filled before SetMode, which copies it into the new frame buffer.
    std::ranges::copy(LogicalPalette::GetDefaultEntries(), palette_.begin());
    for (std::size_t part = 0; part < kSystemColorCount; ++part)
        systemColors_[part] = GetDefaultColor(static_cast<SystemColor>(part));
    if (const std::error_code error = SetMode(desktop_)) throw std::system_error(error, "no frame buffer");
}

std::error_code Screen::SetDesktop(const ScreenMode& desktop) {
    if (const std::error_code error = SetMode(desktop)) return error;
    desktop_ = desktop;
    return {};
}

ScreenMode Screen::GetMode() const {
    return {frameBuffer_.GetWidth(), frameBuffer_.GetHeight(), frameBuffer_.GetFormat()};
}

std::error_code Screen::SetMode(const ScreenMode& mode) {
    // Allocating into a local bitmap leaves the old frame buffer whole if this fails.
    Bitmap frameBuffer;
    if (const std::error_code error = frameBuffer.Allocate(mode.width, mode.height, mode.format)) return error;
    frameBuffer.SetColorTable(palette_);
    frameBuffer_ = std::move(frameBuffer);
    return {};
}

void Screen::SetPalette(int first, std::span<const Color> colors) {
    if (first < 0 || first >= kMaxPaletteSize) return;
    std::copy_n(colors.begin(), std::min(std::ssize(colors), std::ssize(palette_) - first), palette_.begin() + first);
    frameBuffer_.SetColorTable(palette_);
}

PaletteUse Screen::SetPaletteUse(PaletteUse use) {
    // The new use must be stored first, because IsStatic reads it: after a change to NoStatic the
    // loop below restores nothing.
    const PaletteUse before = std::exchange(paletteUse_, use);
    if (!paletteExclusive_) {
        for (std::size_t index = 0; index < palette_.size(); ++index)
            if (IsStatic(index)) palette_[index] = LogicalPalette::GetDefaultEntries()[index];
        frameBuffer_.SetColorTable(palette_);
    }
    return before;
}

int Screen::Realize(std::span<const Color> colors) {
    if (paletteExclusive_ || !IsIndexed(frameBuffer_.GetFormat())) return 0;
    // Every drawing into a window realizes its palette, and nearly always it is in place already.
    if (SameColors(colors, palette_)) return kMaxPaletteSize;
    int placed = 0;
    std::size_t next = 0;
    for (std::size_t index = 0; index < std::min(colors.size(), palette_.size()); ++index) {
        // `next` walks over the entries that are not static. With Static and 256 colours that
        // match no static entry, colour 0 lands at index 10, colour 235 at 245, and the answer is
        // 236.
        if (!IsStatic(index) || colors[index] != palette_[index]) {
            while (next < palette_.size() && IsStatic(next)) ++next;
            // Goes on instead of stopping, since a later colour may still equal the static one at
            // its own index and count as placed.
            if (next == palette_.size()) continue;
            palette_[next++] = colors[index];
        }
        ++placed;
    }
    frameBuffer_.SetColorTable(palette_);
    return placed;
}

bool Screen::IsStatic(std::size_t index) const {
    // With 256 entries these are 0 to 9 and 246 to 255.
    return paletteUse_ == PaletteUse::Static &&
           (index < kStaticEntriesAtEachEnd || index >= palette_.size() - kStaticEntriesAtEachEnd);
}

}  // namespace platform
