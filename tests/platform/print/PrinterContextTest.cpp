/*
 * Prints to a private CUPS server and inspects the queue, the text and a rendering of the stored
 * document. The calls go in order: open the default printer, start the document and page, draw,
 * end the page, end the document. The other tests break off that order or take the server away and
 * check what is reported and what stays queued.
 */
#include "platform/print/PrinterContext.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include "support/PrivateCupsServer.h"

namespace platform {
namespace {

using testing::HasSubstr;
using testing::Not;

// Blue and yellow below red and green, with the two bytes of padding that a row of two pixels needs.
constexpr std::array<uint8_t, 16> kRows = {255, 0, 0, 0, 255, 255, 9, 9, 0, 0, 255, 0, 255, 0, 9, 9};
// Each pixel is stored as blue, green, red, so 0, 255, 255 in the first row is yellow.
constexpr PrinterBitmap kFourColours{2, 2, kRows};

class PrinterContextTest : public testing::Test {
protected:
    // Needs a default printer on the server, because OpenDefault returns null without one and the
    // result is used at once.
    std::unique_ptr<PrinterContext> OpenPage() {
        auto printer = PrinterContext::OpenDefault(PageOrientation::Landscape);
        EXPECT_FALSE(printer->StartDoc("Caf\xE9"));
        EXPECT_FALSE(printer->StartPage());
        return printer;
    }

    PrivateCupsServer server_;
};

TEST_F(PrinterContextTest, DrawsFromThePrintableCornerOfASidewaysSheet) {
    server_.AddDefaultPrinter();
    const auto printer = OpenPage();
    const PageMetrics page = printer->GetMetrics();
    printer->SelectFont({.size = 100, .fixedPitch = true});
    const PrinterTextExtent text = printer->GetTextExtent("H\xE9HH");

    // Neither a refused picture nor a text that is not UTF-8 may spoil the page.
    EXPECT_TRUE(printer->StretchBitmap({0, 0, 0, 10}, kFourColours));
    // Three rows of eight bytes need 24, and kRows has 16.
    EXPECT_TRUE(printer->StretchBitmap({0, 0, 10, 10}, {2, 3, kRows}));
    EXPECT_FALSE(printer->StretchBitmap({0, 0, 400, 200}, kFourColours));
    printer->TextOut(1000, 500, "H\xE9HH");
    EXPECT_FALSE(printer->EndPage());
    EXPECT_FALSE(printer->EndDoc());

    // CUPS gives job-incoming as the reason for a job that still awaits data, so its absence shows
    // that EndDoc closed the job.
    EXPECT_THAT(server_.ListWaitingJobs(), AllOf(HasSubstr("test-1"), Not(HasSubstr("job-incoming"))));
    EXPECT_THAT(server_.Run("pdftotext " + server_.DocumentOfJob(1).string() + " -"), HasSubstr("HéHH"));
    // Rendered at the printer's own resolution, so one pixel of the sheet is one unit of the
    // drawing calls.
    const RenderedPage sheet(server_.DocumentOfJob(1), page.dotsPerInch);
    EXPECT_GT(sheet.GetWidth(), sheet.GetHeight());
    EXPECT_NEAR(sheet.GetWidth(), page.width + 2 * page.offsetX, 2);
    const auto at = [&](int x, int y) { return sheet.At(page.offsetX + x, page.offsetY + y); };
    EXPECT_EQ(at(-2, -2), 0xFFFFFFu);
    // Each source pixel covers 200 by 100 units. The samples stay two or three units off the seams
    // at x = 200 and y = 100, where rendering may blend colours.
    EXPECT_EQ(at(2, 2), 0xFF0000u);
    EXPECT_EQ(at(197, 97), 0xFF0000u);
    EXPECT_EQ(at(203, 97), 0x00FF00u);
    EXPECT_EQ(at(197, 103), 0x0000FFu);
    EXPECT_EQ(at(397, 197), 0xFFFF00u);
    EXPECT_EQ(at(403, 203), 0xFFFFFFu);

    int inside = 0;
    int outside = 0;
    for (int y = 300; y < 800; ++y)
        for (int x = 800; x < 1500; ++x) {
            // Black pixels around the text are sorted by the extent reported earlier; ink outside
            // it would mean that GetTextExtent measures too little.
            const bool inExtent = x >= 1000 && x < 1000 + text.width && y >= 500 && y < 500 + text.height;
            if (at(x, y) == 0) ++(inExtent ? inside : outside);
        }
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(outside, 0);
}

TEST_F(PrinterContextTest, AJobThatIsNotCompletedLeavesNothingInTheQueue) {
    server_.AddDefaultPrinter();
    OpenPage().reset();
    // The page is still open here, so ending the document fails.
    EXPECT_TRUE(OpenPage()->EndDoc());

    const auto aborted = OpenPage();
    EXPECT_FALSE(aborted->EndPage());
    aborted->AbortDoc();

    const auto cancelled = OpenPage();
    EXPECT_FALSE(cancelled->SetAbortProc([] { return false; }));
    EXPECT_FALSE(cancelled->EndPage());
    EXPECT_EQ(cancelled->EndDoc(), std::errc::operation_canceled);

    // Both contexts are still alive at this point, so AbortDoc and the failed EndDoc must have
    // emptied the queue, not the destructors.
    EXPECT_EQ(server_.ListWaitingJobs(), "");
}

TEST_F(PrinterContextTest, ReportsWhatTheServerRefuses) {
    EXPECT_EQ(PrinterContext::OpenDefault(PageOrientation::Landscape), nullptr);

    server_.AddDefaultPrinter();
    // Its document starts while jobs are still accepted, so it can outlive the server and fail
    // only at EndDoc.
    const auto orphan = OpenPage();
    server_.RejectJobs();
    EXPECT_TRUE(PrinterContext::OpenDefault(PageOrientation::Portrait)->StartDoc("refused"));

    server_.Stop();
    EXPECT_FALSE(orphan->EndPage());
    EXPECT_TRUE(orphan->EndDoc());
}

}  // namespace
}  // namespace platform
