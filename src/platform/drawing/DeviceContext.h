#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Color.h"
#include "platform/drawing/Geometry.h"
#include "platform/drawing/LogicalPalette.h"

namespace platform {

/// An entry of the palette selected into the context that draws.
struct PaletteIndex {
    int index = 0;
};

/// What to draw with. A bitmap that cannot show the colour gets the nearest that it can; nothing is dithered.
using Ink = std::variant<Color, PaletteIndex>;

/// Draws solid lines one pixel wide.
struct Pen {
    Ink ink = kBlack;
};

/// Fills shapes; one without ink leaves them hollow.
struct Brush {
    std::optional<Ink> ink = kWhite;
};

inline constexpr Brush kHollowBrush{std::nullopt};

enum class CopyMode {
    Copy,
    Invert,  ///< Every colour or index bit of the converted pixel is flipped.
};

/// Draws on a bitmap with a pen, a brush and a palette. Every operation takes any coordinates, clips to the bitmap as
/// it is at that moment, is finished when it returns, and cannot fail.
class DeviceContext {
public:
    /// The bitmap must outlive the last drawing; it may be empty, or be allocated anew meanwhile.
    explicit DeviceContext(Bitmap& bitmap) : bitmap_(&bitmap) {}

    /// A context on the screen's frame buffer, whatever mode the screen has or takes later.
    static DeviceContext ForScreen();

    /// The same for a window that covers `width` by `height` pixels from the screen's top-left corner.
    static DeviceContext ForWindow(int width, int height);

    Bitmap& GetBitmap() const { return *bitmap_; }

    /// Each of these answers what was selected before. No palette stands for the default colours.
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    std::shared_ptr<LogicalPalette> SelectPalette(std::shared_ptr<LogicalPalette> palette);

    const std::shared_ptr<LogicalPalette>& GetPalette() const { return palette_; }

    /// The entries of the selected palette, or the default colours.
    std::span<const Color> GetPaletteEntries() const;

    /// On the screen, `Screen::Realize` with the selected palette; elsewhere nothing, and 0.
    int RealizePalette();

    /// Nothing for a point outside.
    std::optional<Color> GetPixel(Point point) const;
    void SetPixel(Point point, const Ink& ink);

    void MoveTo(Point point) { position_ = point; }

    /// Draws from the current position up to `end`, which is left out and becomes the current position.
    void LineTo(Point end);

    /// The outermost pixels of the shape are the pen's and the rest the brush's. The corners may come in any order.
    void DrawRectangle(const Rect& rect);
    void DrawEllipse(const Rect& bounds);

    /// Draws one line of Latin-1 text in the system's font, black on a white box.
    void DrawText(Point topLeft, std::string_view text);

    /// Copies `from` of `source` (which may be this context) to `to`, converting the pixels: indices stay as they are
    /// between equal palettes, any other colour goes to the nearest entry, and the top byte of a 32-bit pixel is 0.
    /// Where `from` leaves its bitmap, the destination stays as it is.
    void Copy(Point to, const DeviceContext& source, const Rect& from, CopyMode mode = CopyMode::Copy);

    /// The same between rectangles of any sizes: each pixel takes the source pixel under its centre.
    void Stretch(const Rect& to, const DeviceContext& source, const Rect& from, CopyMode mode = CopyMode::Copy);

private:
    /// The pixels that the context can reach.
    Rect GetClip() const { return Intersect(window_, bitmap_->GetBounds()); }

    /// The colours that the bitmap's indices stand for; none when it is not indexed.
    std::span<const Color> GetColors() const;

    std::uint32_t ToPixelValue(const Ink& ink) const;
    std::optional<std::uint32_t> GetBrushValue() const;
    void Plot(Point point, std::uint32_t value) { bitmap_->Fill({point.x, point.y, point.x + 1, point.y + 1}, value); }

    struct Axis;
    void Transfer(Axis columns, Axis rows, const DeviceContext& source, CopyMode mode);

    Bitmap* bitmap_;
    bool onScreen_ = false;
    Rect window_{0, 0, Bitmap::kMaxExtent, Bitmap::kMaxExtent};
    std::shared_ptr<LogicalPalette> palette_;
    Pen pen_;
    Brush brush_;
    Point position_;
};

}  // namespace platform
