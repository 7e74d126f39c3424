#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/LogicalPalette.h"

namespace platform {

/// Somebody's 0x00RRGGBB pixels.
struct PresentTarget {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  ///< Pixels from one row to the next.
};

/// Keeps a picture of the frame buffer in a target of any size: centred on black, as large as its proportions allow,
/// each pixel the colour of the frame's pixel under its centre.
///
/// It remembers the frame that it showed, so that pixels which were drawn again with their old values cost a
/// comparison and nothing more.
class Presenter {
public:
    /// Brings the target up to date and answers the part of it that was written. Outside `changed`, the frame must be
    /// as it was at the last call.
    Rect Update(const Bitmap& frame, const Rect& changed, const PresentTarget& target);

    /// Makes the next update write the whole target.
    void Forget() { layout_ = {}; }

    /// With this set, a pixel of an indexed frame is written as its index, for a target whose colour table is the
    /// frame's: new colours alone then write nothing. Pixels of other frames are written as colours all the same.
    void WriteIndices(bool indices) {
        writesIndices_ = indices;
        Forget();
    }

    /// The frame's pixel that shows at a point of the target; for a point on the border, the nearest.
    Point ToFrame(Point point) const;

    /// The middle of where a pixel of the frame shows.
    Point ToTarget(Point pixel) const;

private:
    struct Layout {
        Rect frame;
        PixelFormat format = PixelFormat::Indexed8;
        Rect target;

        bool operator==(const Layout&) const = default;
    };

    void LayOut(const Layout& layout);
    bool TakeColors(const Bitmap& frame);
    Rect TakePixels(const Bitmap& frame, const Rect& area);
    void ConvertRow(const Bitmap& frame, int y, int left, int right);
    Rect Draw(const Bitmap& frame, const Rect& area, const PresentTarget& target);

    bool writesIndices_ = false;
    Layout layout_;
    Rect picture_;              ///< Where the frame shows in the target.
    std::vector<int> columns_;  ///< The frame's column for each column of the picture.
    std::vector<int> rows_;
    std::vector<std::uint8_t> shown_;
    std::array<std::uint32_t, kMaxPaletteSize> colors_{};
    std::vector<std::uint32_t> converted_;  ///< One row of the frame, in the target's format.
};

}  // namespace platform
