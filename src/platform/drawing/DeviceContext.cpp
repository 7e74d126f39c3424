/*
 * Draws points, lines, rectangles and ellipses by turning ink into a raw pixel value and filling
 * clipped areas with it. Both shapes go through `DrawShape`, points and lines through `Plot`, and
 * all end in `Bitmap::Fill`, which also records the change. Clip and colours are worked out anew
 * for each operation, so the bitmap may change between calls.
 */
#include "platform/drawing/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/drawing/PixelAccess.h"
#include "platform/drawing/Screen.h"

namespace platform {
namespace {

/// Wide enough for the distance between any two coordinates.
using Length = std::int64_t;

Rect Normalize(const Rect& rect) {
    return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
            std::max(rect.top, rect.bottom)};
}

/// Draws a shape whose row `r` (from 0) leaves out `getInset(r)` pixels at each side of `bounds`. The border is every
/// pixel of the shape that has a neighbour outside it.
template <class GetInset>
void DrawShape(Bitmap& bitmap, const Rect& clip, const Rect& bounds, std::uint32_t pen,
               std::optional<std::uint32_t> brush, GetInset getInset) {
    const Rect visible = Intersect(bounds, clip);
    if (visible.IsEmpty()) return;
    for (int y = visible.top; y < visible.bottom; ++y) {
        const auto fill = [&](Length left, Length right, std::uint32_t value) {
            // Clamps in 64 bits before narrowing to `int`. A span wholly to one side of the
            // visible part gets two equal ends, and so fills nothing.
            const auto cut = [&](Length x) {
                return static_cast<int>(std::clamp<Length>(x, visible.left, visible.right));
            };
            bitmap.Fill({cut(left), y, cut(right), y + 1}, value);
        };
        const Length row = Length{y} - bounds.top;
        const Length outer = getInset(row);
        // The whole top or bottom row borders on the outside. Handling it here also keeps
        // `getInset` from being asked for a row that the shape does not have.
        if (y == bounds.top || y == bounds.bottom - 1) {
            fill(bounds.left + outer, bounds.right - outer, pen);
            continue;
        }
        // The brush starts where the pixels beside, above and below all belong to the shape. With
        // insets 3, 1 and 0 in successive rows, the middle row starts at 1 and its brush at max(2,
        // 3, 0) = 3, which leaves pixels 1 and 2 to the pen.
        const Length inner = std::max({outer + 1, getInset(row - 1), getInset(row + 1)});
        if (brush) fill(bounds.left + inner, bounds.right - inner, *brush);
        fill(bounds.left + outer, bounds.left + inner, pen);
        fill(bounds.right - inner, bounds.right - outer, pen);
    }
}

}  // namespace

// No bitmap is larger than this window, so only the frame buffer's own bounds limit the context.
DeviceContext DeviceContext::ForScreen() { return ForWindow(Bitmap::kMaxExtent, Bitmap::kMaxExtent); }

DeviceContext DeviceContext::ForWindow(int width, int height) {
    DeviceContext context(Screen::Get().GetFrameBuffer());
    context.onScreen_ = true;
    context.window_ = {0, 0, width, height};
    return context;
}

Pen DeviceContext::SelectPen(const Pen& pen) { return std::exchange(pen_, pen); }

Brush DeviceContext::SelectBrush(const Brush& brush) { return std::exchange(brush_, brush); }

std::shared_ptr<LogicalPalette> DeviceContext::SelectPalette(std::shared_ptr<LogicalPalette> palette) {
    return std::exchange(palette_, std::move(palette));
}

std::span<const Color> DeviceContext::GetPaletteEntries() const {
    return palette_ ? palette_->GetEntries() : LogicalPalette::GetDefaultEntries();
}

int DeviceContext::RealizePalette() {
    return onScreen_ && palette_ ? Screen::Get().Realize(palette_->GetEntries()) : 0;
}

std::optional<Color> DeviceContext::GetPixel(Point point) const {
    // Must come first, since `GetValue` asserts that the point is inside the bitmap.
    if (!GetClip().Contains(point)) return std::nullopt;
    return GetColorOfValue(bitmap_->GetFormat(), GetColors(), bitmap_->GetValue(point.x, point.y));
}

void DeviceContext::SetPixel(Point point, const Ink& ink) {
    if (GetClip().Contains(point)) Plot(point, ToPixelValue(ink));
}

void DeviceContext::LineTo(Point end) {
    // The position moves even if the clip then hides the whole line.
    const Point start = std::exchange(position_, end);
    const Rect clip = GetClip();
    const std::uint32_t value = ToPixelValue(pen_.ink);

    // One pixel for each step along the longer axis. Only the steps inside the clip are taken, and each is worked out
    // on its own, so a line costs no more, and lies no differently, for ending far outside.
    const bool steep = std::abs(Length{end.y} - start.y) > std::abs(Length{end.x} - start.x);
    // Pointers to members let one loop serve both flat and steep lines.
    const auto along = steep ? &Point::y : &Point::x;
    const auto across = steep ? &Point::x : &Point::y;
    const Length run = Length{end.*along} - start.*along;
    const Length rise = Length{end.*across} - start.*across;
    // Unsigned, because the product of two distances just below 2^32 fits 64 bits only without a
    // sign.
    const auto size = [](Length length) { return static_cast<std::uint64_t>(std::abs(length)); };

    // Walks from the lower to the higher coordinate whichever way the line runs; the offset is
    // still measured from `start`.
    const int first = std::max(std::min(start.*along, end.*along), Point{clip.left, clip.top}.*along);
    const int last = std::min(std::max(start.*along, end.*along), Point{clip.right, clip.bottom}.*along - 1);
    for (int at = first; at <= last; ++at) {
        // A line of no length has only this step, so the division by `run` below never meets a
        // zero.
        if (at == end.*along) continue;
        // Rounds to the nearest pixel: from (0, 0) to (5, 2), steps 0 to 4 get the offsets 0, 0,
        // 1, 1 and 2. The sign is put back afterwards, so rising and falling lines mirror each
        // other.
        const auto offset =
            static_cast<Length>((size(Length{at} - start.*along) * size(rise) + size(run) / 2) / size(run));
        Point point;
        point.*along = at;
        point.*across = static_cast<int>(start.*across + (rise < 0 ? -offset : offset));
        if (clip.Contains(point)) Plot(point, value);
    }
}

void DeviceContext::DrawRectangle(const Rect& rect) {
    DrawShape(*bitmap_, GetClip(), Normalize(rect), ToPixelValue(pen_.ink), GetBrushValue(),
              [](Length) { return Length{0}; });
}

void DeviceContext::DrawEllipse(const Rect& bounds) {
    const Rect box = Normalize(bounds);
    const Length width = Length{box.right} - box.left;
    const Length height = Length{box.bottom} - box.top;
    // The pixels whose centres lie inside. However flat or thin the ellipse, it touches all four sides.
    DrawShape(*bitmap_, GetClip(), box, ToPixelValue(pen_.ink), GetBrushValue(), [width, height](Length row) {
        // Counted in half rows, which keeps the centre a whole number for even and odd heights. In
        // an 8 by 8 box, row 0 is 7 half rows away: the sine is 0.875 and the inset 4 * (1 -
        // 0.484), rounded to 2.
        const Length halfRowsFromCentre = std::abs(2 * row + 1 - height);
        if (halfRowsFromCentre <= 1) return Length{0};
        const double sine = static_cast<double>(halfRowsFromCentre) / static_cast<double>(height);
        const Length inset = std::llround(static_cast<double>(width) / 2 * (1 - std::sqrt(1 - sine * sine)));
        // Leaves at least one pixel in the row, or two when the width is even.
        return std::min(inset, (width - 1) / 2);
    });
}

std::span<const Color> DeviceContext::GetColors() const {
    const std::span<const Color> table = bitmap_->GetColorTable();
    // The bitmap's own table comes before the selected palette.
    return table.empty() ? GetReachableColors(bitmap_->GetFormat(), GetPaletteEntries()) : table;
}

std::uint32_t DeviceContext::ToPixelValue(const Ink& ink) const {
    const std::span<const Color> colors = GetColors();
    if (const auto* color = std::get_if<Color>(&ink)) return GetValueOfColor(bitmap_->GetFormat(), colors, *color);

    const auto index = static_cast<std::uint32_t>(std::get<PaletteIndex>(ink).index);
    // Looked up in the selected palette first, because the same index may mean another colour in
    // the bitmap's own table.
    const Color color = GetColorOfValue(PixelFormat::Indexed8, GetPaletteEntries(), index);
    // The index itself where it shows that colour: an equal entry before it may be animated differently.
    if (index < colors.size() && colors[index] == color) return index;
    return GetValueOfColor(bitmap_->GetFormat(), colors, color);
}

std::optional<std::uint32_t> DeviceContext::GetBrushValue() const {
    // Without a value `DrawShape` skips the inside but still draws the border.
    if (!brush_.ink) return std::nullopt;
    return ToPixelValue(*brush_.ink);
}

}  // namespace platform
