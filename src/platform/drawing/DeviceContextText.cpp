/*
 * Draws a line of black text on a white box by letting Cairo render it into a coverage mask and
 * plotting each covered pixel. DrawText measures the text with one Stencil, clips the box, and
 * draws with a second Stencil that is only as large as the visible part.
 */
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/drawing/DeviceContext.h"
#include "platform/system/Latin1.h"

namespace platform {
namespace {

constexpr char kFontFamily[] = "DejaVu Sans";
constexpr double kFontSize = 13;

/// An 8-bit coverage image with the system's font ready to draw on it.
class Stencil {
public:
    Stencil(int width, int height) {
        cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
        cairo_ = cairo_create(surface);
        // The context holds its own reference, so the surface lives until cairo_destroy.
        cairo_surface_destroy(surface);
        cairo_select_font_face(cairo_, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cairo_, kFontSize);

        // Two colours only, so that text looks the same at every depth.
        cairo_font_options_t* const options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
        cairo_set_font_options(cairo_, options);
        cairo_font_options_destroy(options);
    }
    Stencil(const Stencil&) = delete;
    Stencil& operator=(const Stencil&) = delete;
    ~Stencil() { cairo_destroy(cairo_); }

    /// The width and height of the text's box.
    Point Measure(const std::string& text) const {
        // The advance counts trailing spaces, which the ink alone would not, and the height comes
        // from the font, so it is the same for every text.
        cairo_text_extents_t run{};
        cairo_text_extents(cairo_, text.c_str(), &run);
        const cairo_font_extents_t line = GetLine();
        return {static_cast<int>(std::ceil(run.x_advance)), static_cast<int>(std::ceil(line.ascent + line.descent))};
    }

    /// Answers whether it worked; only then may the pixels be read.
    bool Draw(Point topLeft, const std::string& text) {
        // Cairo places text by its baseline, which lies one ascent below the top of the box.
        cairo_move_to(cairo_, topLeft.x, topLeft.y + GetLine().ascent);
        cairo_show_text(cairo_, text.c_str());
        cairo_surface_flush(cairo_get_target(cairo_));
        // Cairo keeps the first error of a context, so this one check also covers the calls in the
        // constructor.
        return cairo_status(cairo_) == CAIRO_STATUS_SUCCESS;
    }

    const unsigned char* GetRow(int y) const {
        cairo_surface_t* const surface = cairo_get_target(cairo_);
        return cairo_image_surface_get_data(surface) + std::ptrdiff_t{y} * cairo_image_surface_get_stride(surface);
    }

private:
    cairo_font_extents_t GetLine() const {
        cairo_font_extents_t line{};
        cairo_font_extents(cairo_, &line);
        return line;
    }

    cairo_t* cairo_;
};

}  // namespace

void DeviceContext::DrawText(Point topLeft, std::string_view text) {
    const Rect clip = GetClip();
    if (topLeft.x >= clip.right || topLeft.y >= clip.bottom) return;

    std::string utf8 = Latin1ToUtf8(text);
    // c_str() ends at the first null character, which would cut off the rest of the text.
    std::ranges::replace(utf8, '\0', ' ');
    // Measuring needs the font but no pixels, so an empty image will do.
    const Point size = Stencil(0, 0).Measure(utf8);
    const Rect box = Intersect({topLeft.x, topLeft.y, topLeft.x + size.x, topLeft.y + size.y}, clip);
    if (box.IsEmpty()) return;

    bitmap_->Fill(box, ToPixelValue(kWhite));
    Stencil stencil(box.GetWidth(), box.GetHeight());
    // The offset is negative where the box was clipped: for text at x = -5 and a box from 0,
    // drawing starts at -5 and the first five columns fall outside the mask.
    if (!stencil.Draw({topLeft.x - box.left, topLeft.y - box.top}, utf8)) return;
    const std::uint32_t ink = ToPixelValue(kBlack);
    for (int y = box.top; y < box.bottom; ++y) {
        const unsigned char* const coverage = stencil.GetRow(y - box.top);
        for (int x = box.left; x < box.right; ++x)
            if (coverage[x - box.left] != 0) Plot({x, y}, ink);
    }
}

}  // namespace platform
