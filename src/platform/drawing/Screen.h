#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <system_error>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Color.h"
#include "platform/drawing/LogicalPalette.h"
#include "platform/drawing/PixelFormat.h"

namespace platform {

struct ScreenMode {
    int width = 640;
    int height = 480;
    PixelFormat format = PixelFormat::Indexed8;

    constexpr int GetDepth() const { return BitsPerPixel(format); }

    bool operator==(const ScreenMode&) const = default;
};

/// Whether the first and last ten entries of the system palette keep the desktop's own colours.
enum class PaletteUse { Static, NoStatic };

/// The parts of the desktop that have a colour of the user's choice.
enum class SystemColor {
    DarkShadow,
    ButtonFace,
    ButtonHighlight,
    Light,
    ButtonShadow,
    ActiveBorder,
    ActiveCaption,
    Workspace,
    Background,
    ButtonText,
    CaptionText,
    GrayText,
    Highlight,
    HighlightText,
    InactiveBorder,
    InactiveCaption,
    InactiveCaptionText,
    InfoBackground,
    InfoText,
    Menu,
    MenuText,
    ScrollBar,
    Window,
    WindowFrame,
    WindowText,
};

inline constexpr std::size_t kSystemColorCount = static_cast<std::size_t>(SystemColor::WindowText) + 1;

/// The one screen: a frame buffer in memory with its mode and the system palette. Whoever shows it asks the frame
/// buffer what changed (`Bitmap::HasChanged`, `Bitmap::TakeChangedArea`); a new mode changes all of it, and so do new
/// colours on an indexed screen.
class Screen {
public:
    /// The process-wide screen. It starts as a black desktop of 640 by 480 pixels at 8 bits.
    static Screen& Get();

    Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    /// The mode that the screen has while nobody has set another.
    const ScreenMode& GetDesktop() const { return desktop_; }

    /// Describes the desktop and switches to its mode.
    std::error_code SetDesktop(const ScreenMode& desktop);

    ScreenMode GetMode() const;

    /// Gives the frame buffer new pixels, all 0. The system palette stays. On failure nothing changes.
    std::error_code SetMode(const ScreenMode& mode);

    /// The same object in every mode. On an indexed screen its colour table is the system palette.
    Bitmap& GetFrameBuffer() { return frameBuffer_; }

    /// All 256 entries, at every depth.
    std::span<const Color> GetPalette() const { return palette_; }

    /// Replaces entries from `first` on, as many as fit, static or not.
    void SetPalette(int first, std::span<const Color> colors);

    /// Answers the use before. Going back to `Static` brings the desktop's colours back.
    PaletteUse SetPaletteUse(PaletteUse use);
    PaletteUse GetPaletteUse() const { return paletteUse_; }

    /// While the palette is exclusive, as it is for the owner of a full-screen mode, only `SetPalette` changes it.
    void SetPaletteExclusive(bool exclusive) { paletteExclusive_ = exclusive; }

    /// Puts colours into the system palette of an indexed screen and answers how many got a place. They take the
    /// entries that are not static in order, as long as those last; one that is the static colour of its own index
    /// takes none. So with `NoStatic`, and for a copy of the system palette, colour i lands at index i.
    int Realize(std::span<const Color> colors);

    Color GetSystemColor(SystemColor part) const { return systemColors_[static_cast<std::size_t>(part)]; }
    void SetSystemColor(SystemColor part, Color color) { systemColors_[static_cast<std::size_t>(part)] = color; }

private:
    bool IsStatic(std::size_t index) const;

    ScreenMode desktop_;
    Bitmap frameBuffer_;
    std::array<Color, kMaxPaletteSize> palette_;
    PaletteUse paletteUse_ = PaletteUse::Static;
    bool paletteExclusive_ = false;
    std::array<Color, kSystemColorCount> systemColors_;
};

}  // namespace platform
