/*
 * Scales the frame into the target by way of two tables, which name the frame's column and row for
 * each column and row of the picture. `Update` compares the frame with the copy kept from the last
 * call, and `Draw` converts and writes just the part that differs. A new layout rebuilds the
 * tables and the copy and writes everything. The point conversions read the same tables, so the
 * cursor agrees with what is shown.
 */
#include "platform/display/Presenter.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace platform {
namespace {

/// Which of `count` equal parts of a line holds the centre of part `index` of `of`.
int UnderCentre(int index, int of, int count) {
    // The centre of part `index` lies at (2 * index + 1) / (2 * of) of the line. The products are
    // made in 64 bits so that they cannot overflow.
    return static_cast<int>((2 * std::int64_t{index} + 1) * count / (2 * std::int64_t{of}));
}

// Two pixels shown on three give 0, 1, 1.
std::vector<int> Sample(int from, int to) {
    std::vector<int> samples(to);
    for (int i = 0; i < to; ++i) samples[i] = UnderCentre(i, to, from);
    return samples;
}

// Relies on the samples never decreasing. The picture's part for the frame's pixels from a to b
// runs from the answer for a to the answer for b: in 0, 1, 1, pixel 1 has the places from 1 up to
// 3. In a reduced picture a pixel may have none, and the two answers are then equal.
int FirstSampleFrom(const std::vector<int>& samples, int index) {
    return static_cast<int>(std::lower_bound(samples.begin(), samples.end(), index) - samples.begin());
}

Rect Fit(const Rect& frame, const Rect& target) {
    const std::int64_t frameWidth = frame.GetWidth(), frameHeight = frame.GetHeight();
    // Each side is computed from the other side of the target and then limited. A frame of 640 by
    // 480 in 1920 by 1080 gets the width 1080 * 640 / 480 = 1440, while the height 1440 is cut to
    // 1080; the left border is 240. The lower limit of 1 keeps an extremely long frame visible.
    const auto width =
        static_cast<int>(std::clamp<std::int64_t>(target.GetHeight() * frameWidth / frameHeight, 1, target.GetWidth()));
    const auto height =
        static_cast<int>(std::clamp<std::int64_t>(target.GetWidth() * frameHeight / frameWidth, 1, target.GetHeight()));
    const int left = (target.GetWidth() - width) / 2, top = (target.GetHeight() - height) / 2;
    return {left, top, left + width, top + height};
}

std::uint32_t* RowOf(const PresentTarget& target, int y) { return target.pixels + std::ptrdiff_t{y} * target.stride; }

template <PixelFormat format>
void Widen16(const std::uint8_t* row, int left, int right, std::uint32_t* out) {
    for (int x = left; x < right; ++x) {
        std::uint16_t pixel;
        // Copies the two bytes out, because a row of bytes may not be read through a pointer to a
        // wider type.
        std::memcpy(&pixel, row + x * sizeof pixel, sizeof pixel);
        out[x] = PackColor(PixelFormat::Rgb32, UnpackColor(format, pixel));
    }
}

}  // namespace

Rect Presenter::Update(const Bitmap& frame, const Rect& changed, const PresentTarget& target) {
    const Layout layout{frame.GetBounds(), frame.GetFormat(), {0, 0, target.width, target.height}};
    if (layout.frame.IsEmpty() || layout.target.IsEmpty()) return {};
    const bool recoloured = TakeColors(frame);

    // `Forget` leaves an empty layout, which cannot equal one that got past the check above, so
    // the next update goes the long way.
    if (layout == layout_) {
        // Runs even when new colours force a full drawing, because `shown_` must take in the new
        // pixels for the next comparison.
        const Rect differing = TakePixels(frame, Intersect(changed, layout.frame));
        return Draw(frame, recoloured ? layout.frame : differing, target);
    }
    LayOut(layout);
    // Keeps the frame's own bytes and not their colours, so the format has to be part of the
    // layout.
    shown_.assign(frame.GetRow(0), frame.GetRow(frame.GetHeight()));
    for (int y = 0; y < target.height; ++y) std::fill_n(RowOf(target, y), target.width, 0);
    Draw(frame, layout.frame, target);
    return layout.target;
}

// With a left border of 240, a point at x = 100 is moved to the picture's first column. Before the
// first layout there are no tables, and the point is returned as it is.
Point Presenter::ToFrame(Point point) const {
    if (picture_.IsEmpty()) return point;
    return {columns_[std::clamp(point.x - picture_.left, 0, picture_.GetWidth() - 1)],
            rows_[std::clamp(point.y - picture_.top, 0, picture_.GetHeight() - 1)]};
}

Point Presenter::ToTarget(Point pixel) const {
    if (picture_.IsEmpty()) return pixel;
    // Halfway between the pixel's first place and the next pixel's: in 0, 1, 1, pixel 1 gives (1 +
    // 3) / 2 = 2.
    const auto middle = [](const std::vector<int>& samples, int index) {
        return (FirstSampleFrom(samples, index) + FirstSampleFrom(samples, index + 1)) / 2;
    };
    return {picture_.left + middle(columns_, pixel.x), picture_.top + middle(rows_, pixel.y)};
}

void Presenter::LayOut(const Layout& layout) {
    layout_ = layout;
    picture_ = Fit(layout.frame, layout.target);
    columns_ = Sample(layout.frame.GetWidth(), picture_.GetWidth());
    rows_ = Sample(layout.frame.GetHeight(), picture_.GetHeight());
    converted_.resize(layout.frame.GetWidth());
}

/// Answers whether any colour is new.
bool Presenter::TakeColors(const Bitmap& frame) {
    std::array<std::uint32_t, kMaxPaletteSize> colors{};
    const auto table = frame.GetColorTable();
    // Each index stands for itself here, so `ConvertRow` needs no case of its own, and a change of
    // the frame's colours leaves the table equal.
    if (writesIndices_ && IsIndexed(frame.GetFormat())) {
        std::iota(colors.begin(), colors.end(), 0);
    } else {
        std::transform(table.begin(), table.end(), colors.begin(),
                       [](Color color) { return PackColor(PixelFormat::Rgb32, color); });
    }
    if (colors == colors_) return false;
    colors_ = colors;
    return true;
}

/// Copies the pixels of `area` into `shown_` and answers the bounds of those that differed.
Rect Presenter::TakePixels(const Bitmap& frame, const Rect& area) {
    if (area.IsEmpty()) return {};
    const int depth = frame.GetDepth();
    // Rounds outwards to whole bytes: at 1 bit per pixel, columns 3 to 10 take bytes 0 and 1.
    const int firstByte = area.left * depth / 8, endByte = (area.right * depth + 7) / 8;
    Rect differing;
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint8_t* now = frame.GetRow(y);
        std::uint8_t* before = shown_.data() + std::ptrdiff_t{y} * frame.GetRowBytes();
        if (std::memcmp(now + firstByte, before + firstByte, endByte - firstByte) == 0) continue;
        // The row is known to differ somewhere in this range, so both searches stop inside it.
        int first = firstByte, end = endByte;
        while (now[first] == before[first]) ++first;
        while (now[end - 1] == before[end - 1]) --end;
        std::copy(now + first, now + end, before + first);
        // Turns bytes back into whole pixels. At 16 bits, a difference in byte 3 alone gives 24 /
        // 16 = 1 to (32 + 15) / 16 = 2, which is pixel 1.
        differing = Unite(differing, {first * 8 / depth, y, (end * 8 + depth - 1) / depth, y + 1});
    }
    // The last byte of a row may reach past its last pixel: at 1 bit, a frame 10 wide would give
    // 16.
    return Intersect(differing, layout_.frame);
}

// Fills `converted_` by the frame's columns, and only from `left` to `right`; the rest is left
// over from other rows.
void Presenter::ConvertRow(const Bitmap& frame, int y, int left, int right) {
    const std::uint8_t* row = frame.GetRow(y);
    std::uint32_t* out = converted_.data();
    switch (frame.GetFormat()) {
        case PixelFormat::Indexed1:
        case PixelFormat::Indexed4:
            for (int x = left; x < right; ++x) out[x] = colors_[frame.GetValue(x, y)];
            break;
        case PixelFormat::Indexed8:
            for (int x = left; x < right; ++x) out[x] = colors_[row[x]];
            break;
        case PixelFormat::Rgb555: Widen16<PixelFormat::Rgb555>(row, left, right, out); break;
        case PixelFormat::Rgb565: Widen16<PixelFormat::Rgb565>(row, left, right, out); break;
        case PixelFormat::Rgb32: std::memcpy(out + left, row + left * sizeof *out, (right - left) * sizeof *out); break;
    }
}

Rect Presenter::Draw(const Bitmap& frame, const Rect& area, const PresentTarget& target) {
    if (area.IsEmpty()) return {};
    const Rect part{FirstSampleFrom(columns_, area.left), FirstSampleFrom(rows_, area.top),
                    FirstSampleFrom(columns_, area.right), FirstSampleFrom(rows_, area.bottom)};
    for (int y = part.top; y < part.bottom; ++y) {
        std::uint32_t* out = RowOf(target, picture_.top + y) + picture_.left;
        // An enlarged row repeats, and copying the one just written saves a conversion. The first
        // test also keeps `rows_` from being read at -1.
        if (y > part.top && rows_[y] == rows_[y - 1]) {
            std::copy_n(out - target.stride + part.left, part.GetWidth(), out + part.left);
            continue;
        }
        ConvertRow(frame, rows_[y], area.left, area.right);
        for (int x = part.left; x < part.right; ++x) out[x] = converted_[columns_[x]];
    }
    return {picture_.left + part.left, picture_.top + part.top, picture_.left + part.right, picture_.top + part.bottom};
}

}  // namespace platform
