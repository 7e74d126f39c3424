/*
 * Owns rows of pixels and remembers the bounds of what has changed in them. `Allocate` starts
 * afresh with the whole bitmap changed, drawing and new colours widen that area, and
 * `TakeChangedArea` hands it over and clears it. Pixel access goes through `WithFormat`, which
 * selects the code for the current format.
 */
#include "platform/drawing/Bitmap.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <utility>

#include "platform/drawing/PixelAccess.h"

namespace platform {
namespace {

constexpr std::align_val_t kPixelAlignment{64};

}  // namespace

// Memory from the aligned `new[]` must go back through the `delete[]` of the same alignment.
void Bitmap::AlignedDelete::operator()(std::uint8_t* pixels) const { ::operator delete[](pixels, kPixelAlignment); }

std::error_code Bitmap::Allocate(int width, int height, PixelFormat format, int rowAlignment) {
    assert(rowAlignment > 0 && rowAlignment % 4 == 0);
    // Done before the checks, so that a failure leaves neither old pixels nor an old size.
    Free();
    if (std::min(width, height) < 1 || std::max(width, height) > kMaxExtent)
        return std::make_error_code(std::errc::invalid_argument);

    const int alignmentBits = rowAlignment * 8;
    // Rounds up to whole units of `rowAlignment`: 5 pixels of 8 bits with 4-byte units give (40 +
    // 31) / 32 = 2 units, or 8 bytes.
    const int rowBytes = (width * BitsPerPixel(format) + alignmentBits - 1) / alignmentBits * rowAlignment;
    const std::size_t size = static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height);
    pixels_.reset(static_cast<std::uint8_t*>(::operator new[](size, kPixelAlignment, std::nothrow)));
    if (!pixels_) return std::make_error_code(std::errc::not_enough_memory);
    std::memset(pixels_.get(), 0, size);

    width_ = width;
    height_ = height;
    rowBytes_ = rowBytes;
    format_ = format;
    changed_ = GetBounds();
    return {};
}

void Bitmap::Free() { *this = Bitmap(); }

void Bitmap::SwapPixels(Bitmap& other) {
    assert(GetBounds() == other.GetBounds() && format_ == other.format_);
    std::swap(pixels_, other.pixels_);
    // The two may have been allocated with different row alignments, so the row length goes with
    // the pixels.
    std::swap(rowBytes_, other.rowBytes_);
    changed_ = other.changed_ = GetBounds();
}

std::uint32_t Bitmap::GetValue(int x, int y) const {
    assert(GetBounds().Contains({x, y}));
    return WithFormat(format_, [&](auto format) { return PixelAccess<format>::Read(GetRow(y), x); });
}

void Bitmap::Fill(const Rect& area, std::uint32_t value) {
    const Rect inside = Intersect(area, GetBounds());
    if (inside.IsEmpty()) return;
    WithFormat(format_, [this, inside, value](auto format) {
        for (int y = inside.top; y < inside.bottom; ++y) {
            std::uint8_t* const row = GetRow(y);
            for (int x = inside.left; x < inside.right; ++x) PixelAccess<format>::Write(row, x, value);
        }
    });
    MarkChanged(inside);
}

void Bitmap::SetColorTable(std::span<const Color> colors) {
    // Cut before comparing, so that a difference only in colours no pixel can reach changes
    // nothing.
    colors = GetReachableColors(format_, colors);
    if (SameColors(colors, colorTable_)) return;
    // Copied into a new vector first, since `colors` may be a view of this very table.
    colorTable_ = std::vector(colors.begin(), colors.end());
    changed_ = GetBounds();
}

Rect Bitmap::TakeChangedArea() { return std::exchange(changed_, {}); }

}  // namespace platform
