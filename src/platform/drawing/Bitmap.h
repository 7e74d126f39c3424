#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <system_error>
#include <vector>

#include "platform/drawing/Color.h"
#include "platform/drawing/Geometry.h"
#include "platform/drawing/PixelFormat.h"

namespace platform {

/// Pixels in memory, rows from the top down, which both device contexts and the owner's own code may draw on.
///
/// An indexed bitmap takes its colours from its colour table. While it has none, its pixels index the palette selected
/// into the context that draws on it or copies from it.
class Bitmap {
public:
    /// Neither side of a bitmap is longer.
    static constexpr int kMaxExtent = 32768;

    /// Replaces the pixels with zeros, in rows padded to a multiple of `rowAlignment` bytes (itself a multiple of 4),
    /// and drops the colour table. A side outside 1 to `kMaxExtent` is `invalid_argument`; that and `not_enough_memory`
    /// leave the bitmap empty.
    [[nodiscard]] std::error_code Allocate(int width, int height, PixelFormat format, int rowAlignment = 4);

    /// Makes the bitmap empty, as it is at first: 0 by 0, with no pixels.
    void Free();

    /// Exchanges pixels with a bitmap of the same size and format, as a flip does. The colour tables stay.
    void SwapPixels(Bitmap& other);

    bool IsEmpty() const { return !pixels_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    Rect GetBounds() const { return {0, 0, width_, height_}; }
    PixelFormat GetFormat() const { return format_; }
    int GetDepth() const { return BitsPerPixel(format_); }
    int GetRowBytes() const { return rowBytes_; }

    /// Row 0 is aligned for the widest vector loads.
    std::uint8_t* GetRow(int y) { return pixels_.get() + std::ptrdiff_t{y} * rowBytes_; }
    const std::uint8_t* GetRow(int y) const { return pixels_.get() + std::ptrdiff_t{y} * rowBytes_; }

    /// The raw value of a pixel, which must lie inside the bitmap.
    std::uint32_t GetValue(int x, int y) const;

    /// Stores a raw value in the part of `area` that lies inside the bitmap, and marks it changed.
    void Fill(const Rect& area, std::uint32_t value);

    std::span<const Color> GetColorTable() const { return colorTable_; }

    /// Replaces the whole table, keeping as many colours as the pixels can index. An index past its end shows black.
    void SetColorTable(std::span<const Color> colors);

    /// Adds to the changed area. Contexts and the operations above do so; whoever writes through `GetRow` must, when
    /// anybody watches the bitmap.
    void MarkChanged(const Rect& area) { changed_ = Unite(changed_, Intersect(area, GetBounds())); }

    /// Whether any pixel may look different since the last `TakeChangedArea`.
    bool HasChanged() const { return !changed_.IsEmpty(); }

    /// The bounds of those pixels, which are then forgotten. New pixels or colours change the whole bitmap.
    Rect TakeChangedArea();

private:
    struct AlignedDelete {
        void operator()(std::uint8_t* pixels) const;
    };

    std::unique_ptr<std::uint8_t[], AlignedDelete> pixels_;
    int width_ = 0;
    int height_ = 0;
    int rowBytes_ = 0;
    PixelFormat format_ = PixelFormat::Indexed8;
    std::vector<Color> colorTable_;
    Rect changed_;
};

}  // namespace platform
