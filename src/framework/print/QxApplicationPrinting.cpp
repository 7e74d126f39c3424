/*
 * Prints a canvas on one page of the default printer, in landscape, with an optional footer line.
 * MakePrintBitmap copies the canvas into a QxPrintBitmap, and PrintBitmap takes that copy through
 * font, layout, abort callback, document and page in this order. The layout is measured with the
 * selected font, and the callback polls the dialog while the job runs. An empty bitmap is accepted
 * and answered with NoBitmap, so the result of MakePrintBitmap can be passed straight on.
 */
#include <new>
#include <tuple>

#include "engine/graphics/worlds/LumoCanvas.h"
#include "engine/graphics/worlds/LumoWorldLock.h"
#include "framework/application/QxApplication.h"
#include "framework/print/QxPrintDialog.h"
#include "platform/display/MessageQueue.h"

namespace {

using platform::PageMetrics;
using platform::PageRect;
using platform::PrinterBitmap;
using platform::PrinterContext;

constexpr int kFontPoints = 10;
constexpr int kPointsPerInch = 72;
constexpr size_t kMaxDocumentName = 31;
constexpr std::string_view kSampleText = "AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz1234567890";

// In printer pixels. The footer's band is two lines high, plus its padding.
constexpr int kFooterPadding = 28;
constexpr int kFooterTopInset = 4;
constexpr int kFooterRightInset = 10;

struct PageLayout {
    PageRect picture;
    int footerTop = 0;
};

// Gives the largest centred rectangle with the picture's proportions. For 640 by 480 in an area of
// 3000 by 2000 at 0, 0, the cross products are 1280000 and 1440000, so the height stays and the
// width becomes 2666, from 167 to 2833. The 64-bit picture sizes keep these products from
// overflowing.
PageRect FitInto(const PageRect& area, int64_t pictureWidth, int64_t pictureHeight) {
    int32_t width = area.right - area.left;
    int32_t height = area.bottom - area.top;
    if (pictureWidth <= 0 || pictureHeight <= 0) return {};
    if (pictureWidth * height > width * pictureHeight)
        height = static_cast<int32_t>(width * pictureHeight / pictureWidth);
    else
        width = static_cast<int32_t>(height * pictureWidth / pictureHeight);
    const int32_t left = area.left + (area.right - area.left - width) / 2;
    const int32_t top = area.top + (area.bottom - area.top - height) / 2;
    return {left, top, left + width, top + height};
}

/// Measures with the printer's current font.
PageLayout LayoutPrintPage(const PrinterContext& printer, const PrinterBitmap& bitmap, QxPrintFit fit, int16_t scaleX,
                           int16_t scaleY) {
    const PageMetrics page = printer.GetMetrics();
    const int bandTop = page.height - (2 * printer.GetTextExtent(kSampleText).height + kFooterPadding);
    // The offsets are taken off the far sides too, so the margins match: a page width of 3300 with
    // an offset of 50 gives 50 to 3250.
    const PageRect area{page.offsetX, page.offsetY, page.width - page.offsetX, bandTop - page.offsetY};

    PageRect picture{0, 0, area.right - area.left, area.bottom - area.top};
    if (fit == QxPrintFit::KeepProportions) picture = FitInto(area, bitmap.width, bitmap.height);
    // Here the scales are whole factors: 640 by 480 at 4 and 4 covers 2560 by 1920, without regard
    // to the area.
    if (fit == QxPrintFit::Scale) picture = {0, 0, bitmap.width * scaleX, bitmap.height * scaleY};
    return {picture, bandTop + kFooterTopInset};
}

void DrawPrintFooter(PrinterContext& printer, std::string_view text, int top) {
    printer.TextOut(printer.GetMetrics().width - printer.GetTextExtent(text).width - kFooterRightInset, top, text);
}

bool IsAborted(const QxPrintDialog* dialog) { return dialog && dialog->IsAborted(); }

/// Keeps the window, and the dialog with it, answering while the job is handed over.
bool PrintAbortProc(const QxPrintDialog* dialog) {
    while (!IsAborted(dialog) && platform::PeekMessage()) platform::DispatchNextMessage();
    // True lets the job go on. Without a dialog the loop above just empties the message queue.
    return !IsAborted(dialog);
}

}  // namespace

std::optional<QxPrintBitmap> QxApplication::MakePrintBitmap(LumoCanvas& canvas) {
    if (!canvas.GetWorld()) return std::nullopt;
    const LumoPixelLock lock(*canvas.GetWorld(), LumoPixelAccess::ReadOnly);
    const LumoPixelBuffer picture = lock.GetBuffer();
    // QxPrintBitmap reads four bytes for each pixel, so any other depth is refused.
    if (!picture.pixels || picture.depth != 32) return std::nullopt;
    try {
        // The pixels are copied, so the result stays valid after the lock ends with this function.
        return QxPrintBitmap(picture);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::unique_ptr<PrinterContext> QxApplication::GetPrinterDC() {
    return PrinterContext::OpenDefault(platform::PageOrientation::Landscape);
}

// There is no dialog here, so PrintBitmap checks the pointer before each use.
std::unique_ptr<QxPrintDialog> QxApplication::CreatePrintDialog() { return nullptr; }

QxPrintResult QxApplication::PrintBitmap(std::optional<QxPrintBitmap> bitmap, QxPrintFit fit, int scaleX, int scaleY,
                                         std::string_view documentName, std::string_view footer) {
    if (!bitmap) return QxPrintResult::NoBitmap;
    const std::unique_ptr<PrinterContext> printer = GetPrinterDC();
    if (!printer) return QxPrintResult::NoPrinter;

    // Turns points into printer pixels, rounded to the nearest: at 300 dots per inch, (3000 + 36)
    // / 72 gives 42.
    const int fontSize = (kFontPoints * printer->GetMetrics().dotsPerInch + kPointsPerInch / 2) / kPointsPerInch;
    printer->SelectFont({.size = fontSize, .fixedPitch = true});
    const PrinterBitmap pixels = bitmap->GetPixels();
    const PageLayout layout =
        LayoutPrintPage(*printer, pixels, fit, static_cast<int16_t>(scaleX), static_cast<int16_t>(scaleY));

    const std::unique_ptr<QxPrintDialog> dialog = CreatePrintDialog();
    // The printer's calls give a value that tests true on failure, here and below.
    if (printer->SetAbortProc([&dialog] { return PrintAbortProc(dialog.get()); }))
        return QxPrintResult::AbortProcFailed;

    const std::string name(documentName.substr(0, kMaxDocumentName));
    if (dialog) dialog->SetItemText(QxPrintDialog::Item::Document, "Printing '" + name + "'");
    if (printer->StartDoc(name)) return QxPrintResult::StartFailed;
    if (printer->StartPage()) {
        std::ignore = printer->EndDoc();  // Which prints nothing, and can only fail too.
        return QxPrintResult::StartFailed;
    }

    if (dialog) dialog->SetItemText(QxPrintDialog::Item::Status, "Sending bitmap to printer...");
    // A failure is only remembered, so that the footer and the end of the document still follow.
    const bool pictureFailed(printer->StretchBitmap(layout.picture, pixels));
    if (!footer.empty()) DrawPrintFooter(*printer, footer, layout.footerTop);

    // An aborted job skips EndPage and EndDoc, and its result then depends on the picture alone.
    if (IsAborted(dialog.get()))
        printer->AbortDoc();
    else if (printer->EndPage() || printer->EndDoc())
        return QxPrintResult::EndFailed;
    return pictureFailed ? QxPrintResult::PictureFailed : QxPrintResult::Printed;
}
