/*
 * Prints by drawing each page with cairo into a PDF held in memory and handing the finished bytes
 * to a CUPS queue. StartDoc opens the queue's job and the PDF surface, StartPage puts a pen on
 * that surface, the drawing calls use the pen, and EndPage gives it up. EndDoc completes the PDF,
 * sends it and then resets everything through AbortDoc. Whether the document and the pen exist is
 * the state that tells which calls are in turn. Callers work in dots at 300 to the inch, and the
 * pen's scale turns these into PDF points.
 */
#include "platform/print/PrinterContext.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "platform/print/CupsQueue.h"
#include "platform/system/Latin1.h"

namespace platform {
namespace {

constexpr int32_t kDotsPerInch = 300;
constexpr double kPointsPerInch = 72;

struct CairoRelease {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Pen = std::unique_ptr<cairo_t, CairoRelease>;
using Surface = std::unique_ptr<cairo_surface_t, CairoRelease>;

std::error_code OutOfTurn() { return make_error_code(std::errc::operation_not_permitted); }

std::error_code ToError(cairo_status_t status) {
    if (status == CAIRO_STATUS_SUCCESS) return {};
    return make_error_code(status == CAIRO_STATUS_NO_MEMORY ? std::errc::not_enough_memory : std::errc::io_error);
}

/// A pen that only measures.
Pen MakeRuler() {
    // With no write function cairo drops the output. The pen keeps its own reference to the
    // surface, so the local one may go at return.
    const Surface surface(cairo_pdf_surface_create_for_stream(nullptr, nullptr, 1, 1));
    return Pen(cairo_create(surface.get()));
}

/// Cairo gives up on the whole document at the first text that is not UTF-8, and CUPS refuses such a title.
std::string ToUtf8(std::string_view text) {
    std::string result(text);
    const Pen judge = MakeRuler();
    cairo_text_extents_t unused;
    // The error sticks to this throwaway pen and not to the page's. A lone byte E9, for example,
    // is invalid UTF-8, so the text is converted from Latin-1.
    cairo_text_extents(judge.get(), result.c_str(), &unused);
    return cairo_status(judge.get()) == CAIRO_STATUS_INVALID_STRING ? Latin1ToUtf8(text) : result;
}

/// Printers differ in which way they turn a sideways page, so each pair of opposite margins takes its larger value.
Paper TurnSideways(const Paper& upright) {
    // Turning the sheet brings its top and bottom margins to the left and right: with 400 at the
    // top and 1200 at the bottom, both sides get 1200.
    const int side = std::max(upright.top, upright.bottom);
    const int end = std::max(upright.left, upright.right);
    return {upright.height, upright.width, side, end, side, end};
}

/// Draws the pages into a PDF document in memory, which goes to the queue at the job's end.
class PdfPrinter final : public PrinterContext {
public:
    // The paper is read through the member, as the parameter has been moved from by then. This
    // needs `queue_` to stay declared before `paper_`.
    PdfPrinter(std::unique_ptr<CupsQueue> queue, PageOrientation orientation)
        : queue_(std::move(queue)),
          paper_(orientation == PageOrientation::Landscape ? TurnSideways(queue_->GetPaper()) : queue_->GetPaper()) {}

    PageMetrics GetMetrics() const override {
        const auto dots = [](int length) {
            // Widened to 64 bits for the product, then rounded down: the default A4 width less
            // margins, 19730, gives 2330 dots, and a margin of 635 gives 75.
            return static_cast<int32_t>(int64_t{length} * kDotsPerInch / Paper::kUnitsPerInch);
        };
        return {dots(paper_.width - paper_.left - paper_.right), dots(paper_.height - paper_.top - paper_.bottom),
                dots(paper_.left), dots(paper_.top), kDotsPerInch};
    }

    void SelectFont(const PrinterFont& font) override { font_ = font; }

    PrinterTextExtent GetTextExtent(std::string_view text) const override {
        // The ruler has no scale, so one unit is one printer pixel, as on a page. Rounding up
        // keeps a run of 120.2 from being reported as narrower than it is.
        const Pen ruler = MakeRuler();
        const cairo_font_extents_t line = ApplyFont(ruler.get());
        cairo_text_extents_t run{};
        cairo_text_extents(ruler.get(), ToUtf8(text).c_str(), &run);
        return {static_cast<int32_t>(std::ceil(run.x_advance)),
                static_cast<int32_t>(std::ceil(line.ascent + line.descent))};
    }

    std::error_code SetAbortProc(AbortProc proc) override {
        // An empty function would throw when called, so it is refused and the previous one stays.
        if (!proc) return make_error_code(std::errc::invalid_argument);
        abortProc_ = std::move(proc);
        return {};
    }

    std::error_code StartDoc(std::string_view name) override {
        if (document_) return OutOfTurn();
        // The job comes first: if the queue refuses it, no document is set and StartDoc may be
        // called again.
        if (const std::error_code error = queue_->CreateJob(ToUtf8(name))) return error;
        const auto append = [](void* pdf, const unsigned char* bytes, unsigned count) {
            static_cast<std::string*>(pdf)->append(reinterpret_cast<const char*>(bytes), count);
            return CAIRO_STATUS_SUCCESS;
        };
        constexpr double kPointsPerUnit = kPointsPerInch / Paper::kUnitsPerInch;
        // Cairo keeps the address of `pdf_`, so this object must stay where it is while the
        // document is open. A width of 21000 becomes about 595.3 points.
        document_.reset(cairo_pdf_surface_create_for_stream(append, &pdf_, paper_.width * kPointsPerUnit,
                                                            paper_.height * kPointsPerUnit));
        return ToError(cairo_surface_status(document_.get()));
    }

    std::error_code StartPage() override {
        if (!document_ || page_) return OutOfTurn();
        const PageMetrics metrics = GetMetrics();
        page_.reset(cairo_create(document_.get()));
        // Scaling by 0.24 makes 300 dots 72 points. It precedes the translation because the
        // offsets are in dots too. The clip then confines drawing to the printable area.
        cairo_scale(page_.get(), kPointsPerInch / kDotsPerInch, kPointsPerInch / kDotsPerInch);
        cairo_translate(page_.get(), metrics.offsetX, metrics.offsetY);
        cairo_rectangle(page_.get(), 0, 0, metrics.width, metrics.height);
        cairo_clip(page_.get());
        return ToError(cairo_status(page_.get()));
    }

    std::error_code StretchBitmap(const PageRect& target, const PrinterBitmap& bitmap) override {
        if (!page_) return OutOfTurn();
        // Checked here because cairo's errors stick: a bad picture must not cost the rest of the page.
        if (target.right <= target.left || target.bottom <= target.top || bitmap.width <= 0 || bitmap.height <= 0 ||
            bitmap.rows.size() / PrinterBitmap::RowBytes(bitmap.width) < static_cast<size_t>(bitmap.height))
            return make_error_code(std::errc::invalid_argument);
        const Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, bitmap.width, bitmap.height));
        if (const std::error_code error = ToError(cairo_surface_status(image.get()))) return error;
        CopyPixels(bitmap, image.get());

        cairo_t* pen = page_.get();
        cairo_save(pen);
        cairo_translate(pen, target.left, target.top);
        // The picture is drawn at its own size under this scale: 200 pixels across a target of 600
        // are enlarged threefold. Converting to double before subtracting avoids integer overflow.
        cairo_scale(pen, (static_cast<double>(target.right) - target.left) / bitmap.width,
                    (static_cast<double>(target.bottom) - target.top) / bitmap.height);
        cairo_set_source_surface(pen, image.get(), 0, 0);
        // The filter belongs to the source pattern, so it can be set only after the source.
        // Restoring afterwards also brings back the black source that TextOut relies on.
        cairo_pattern_set_filter(cairo_get_source(pen), CAIRO_FILTER_NEAREST);
        cairo_paint(pen);
        cairo_restore(pen);
        return ToError(cairo_status(pen));
    }

    void TextOut(int32_t x, int32_t y, std::string_view text) override {
        if (!page_) return;
        // Cairo places text by its baseline, so the ascent is added to the line's top. ApplyFont
        // also sets the font that the next call draws with.
        cairo_move_to(page_.get(), x, y + ApplyFont(page_.get()).ascent);
        cairo_show_text(page_.get(), ToUtf8(text).c_str());
    }

    std::error_code EndPage() override {
        if (!page_) return OutOfTurn();
        // The pen is taken out first, so the page is over even if finishing it fails; only a
        // success counts towards `hasPages_`.
        const Pen page = std::move(page_);
        cairo_show_page(page.get());
        const std::error_code error = ToError(cairo_status(page.get()));
        hasPages_ |= !error;
        return error;
    }

    std::error_code EndDoc() override {
        std::error_code error = hasPages_ && !page_ ? std::error_code() : OutOfTurn();
        if (!error) {
            // Finishing makes cairo write the rest of the PDF into `pdf_`, which must happen
            // before the bytes are sent.
            cairo_surface_finish(document_.get());
            error = ToError(cairo_surface_status(document_.get()));
        }
        if (!error) error = queue_->SendDocument(pdf_, abortProc_);
        AbortDoc();
        return error;
    }

    void AbortDoc() override {
        queue_->CancelJob();
        page_.reset();
        // Destroying an unfinished surface still writes to `pdf_`, so the text is cleared after
        // it; otherwise those bytes would begin the next job.
        document_.reset();
        pdf_.clear();
        hasPages_ = false;
    }

private:
    cairo_font_extents_t ApplyFont(cairo_t* pen) const {
        cairo_select_font_face(
            pen, font_.fixedPitch ? "monospace" : "sans-serif", CAIRO_FONT_SLANT_NORMAL,
            font_.weight >= PrinterFont::kBoldWeight ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(pen, std::max(font_.size, 1));
        cairo_font_extents_t line{};
        cairo_font_extents(pen, &line);
        return line;
    }

    static void CopyPixels(const PrinterBitmap& bitmap, cairo_surface_t* image) {
        // Cairo requires a flush before its pixels are touched directly, and a dirty mark
        // afterwards.
        cairo_surface_flush(image);
        const ptrdiff_t stride = cairo_image_surface_get_stride(image);
        for (int32_t row = 0; row < bitmap.height; ++row) {
            const uint8_t* from = bitmap.rows.data() + row * PrinterBitmap::RowBytes(bitmap.width);
            // The source begins with the bottom row and the image with the top one: of three rows,
            // source row 0 goes to image row 2.
            unsigned char* to = cairo_image_surface_get_data(image) + (bitmap.height - 1 - row) * stride;
            for (int32_t x = 0; x < bitmap.width; ++x, from += 3, to += sizeof(uint32_t)) {
                // Cairo's RGB24 is a 32-bit number in the host's byte order: blue 10, green 20,
                // red 30 in hexadecimal become 00302010.
                const uint32_t pixel = from[2] << 16 | from[1] << 8 | from[0];
                std::memcpy(to, &pixel, sizeof pixel);
            }
        }
        cairo_surface_mark_dirty(image);
    }

    std::unique_ptr<CupsQueue> queue_;
    Paper paper_;
    PrinterFont font_{kDotsPerInch / 6};
    AbortProc abortProc_ = [] { return true; };
    std::string pdf_;  // Declared before the document, which writes to it as it is destroyed.
    Surface document_;
    Pen page_;
    bool hasPages_ = false;
};

}  // namespace

std::unique_ptr<PrinterContext> PrinterContext::OpenDefault(PageOrientation orientation) {
    std::unique_ptr<CupsQueue> queue = CupsQueue::OpenDefault();
    return queue ? std::make_unique<PdfPrinter>(std::move(queue), orientation) : nullptr;
}

}  // namespace platform
