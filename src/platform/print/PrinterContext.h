#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <system_error>

namespace platform {

enum class PageOrientation { Portrait, Landscape };

/// The sheet, in printer pixels. Drawing co-ordinates start at the printable area's top left corner.
struct PageMetrics {
    int32_t width = 0;  ///< Of the printable area, as is the height.
    int32_t height = 0;
    int32_t offsetX = 0;  ///< From the sheet's corner to the printable area's.
    int32_t offsetY = 0;
    int32_t dotsPerInch = 0;
};

/// Right and bottom are exclusive.
struct PageRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const PageRect&) const = default;
};

struct PrinterFont {
    static constexpr int32_t kNormalWeight = 400;
    static constexpr int32_t kBoldWeight = 700;

    int32_t size = 0;  ///< The em, in printer pixels.
    int32_t weight = kNormalWeight;
    bool fixedPitch = false;
};

struct PrinterTextExtent {
    int32_t width = 0;
    int32_t height = 0;  ///< Of the line, whichever characters it holds.
};

/// Rows from the bottom up; each holds blue, green, red for every pixel and is padded to a multiple of four bytes.
struct PrinterBitmap {
    int32_t width = 0;
    int32_t height = 0;
    std::span<const uint8_t> rows;

    static constexpr size_t RowBytes(int32_t width) { return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3}; }
};

/// A printer and the one job that is being drawn for it: StartDoc, then for each page StartPage, drawing and EndPage,
/// then EndDoc. Nothing is printed before EndDoc, and a job that is still open when the context goes is cancelled.
class PrinterContext {
public:
    /// Called now and then while a job is handed over; answering false cancels the job.
    using AbortProc = std::function<bool()>;

    /// The user's default printer with its default paper, or none when there is no such printer.
    static std::unique_ptr<PrinterContext> OpenDefault(PageOrientation orientation);

    virtual ~PrinterContext() = default;

    virtual PageMetrics GetMetrics() const = 0;
    virtual void SelectFont(const PrinterFont& font) = 0;
    /// Texts are UTF-8 or, where they are not valid as that, Latin-1.
    virtual PrinterTextExtent GetTextExtent(std::string_view text) const = 0;

    [[nodiscard]] virtual std::error_code SetAbortProc(AbortProc proc) = 0;
    [[nodiscard]] virtual std::error_code StartDoc(std::string_view name) = 0;
    [[nodiscard]] virtual std::error_code StartPage() = 0;
    /// Scales by repeating and dropping pixels, never by mixing them.
    [[nodiscard]] virtual std::error_code StretchBitmap(const PageRect& target, const PrinterBitmap& bitmap) = 0;
    /// Draws in black, with the line's top left corner at (x, y).
    virtual void TextOut(int32_t x, int32_t y, std::string_view text) = 0;
    [[nodiscard]] virtual std::error_code EndPage() = 0;
    /// Hands the finished pages to the printer. A job without any is cancelled, which counts as a failure.
    [[nodiscard]] virtual std::error_code EndDoc() = 0;
    virtual void AbortDoc() = 0;
};

}  // namespace platform
