/*
 * Follows a picture from a canvas to a print bitmap and on to the page. One test prints through a
 * CUPS server of its own and looks at the rendered page. The others put a scripted printer and
 * dialog into the application, and both write what they are asked into one Job, so the order of
 * requests, the layout and the reaction to a failure can be read from its events. The last test
 * has a click cancel the job while the printer is busy with the picture.
 */
#include "engine/graphics/worlds/LumoCanvas.h"
#include "framework/FrameworkFixture.h"
#include "framework/print/QxPrintDialog.h"
#include "platform/display/Desktop.h"
#include "platform/display/Input.h"
#include "platform/display/MessageQueue.h"
#include "platform/system/Clock.h"
#include "support/PrivateCupsServer.h"

namespace {

using platform::PageRect;
using testing::ElementsAre;
using testing::HasSubstr;

/// Red above magenta.
std::optional<QxPrintBitmap> Flag(int width, int height, int depth = 32) {
    LumoCanvas canvas;
    canvas.CreateWorld(kPixmapWorldFlags);
    canvas.CreatePixels(width, height, nullptr, std::nullopt, depth);
    canvas.GetWorld()->FillRect(LumoRGBColor::FromBytes(255, 0, 255));
    // Red has a blue part of 1, so that its bytes show the order in which colours are stored. The
    // lower half stays magenta, the colour that is to come out as bare paper.
    canvas.GetWorld()->FillRect(LumoRGBColor::FromBytes(255, 0, 1), LumoRect{0, 0, width, height / 2});
    return QxApplication::MakePrintBitmap(canvas);
}

TEST(PrintBitmapTest, HoldsPaddedRowsFromTheBottomWithMagentaAsPaper) {
    // A header of 40 bytes, little-endian: 1 by 2 pixels, 24 bits, and 0x2E23 = 11811 pixels a
    // metre, which is 300 an inch. The bottom row comes first, its magenta turned to white, then
    // red as blue, green, red. Each row of 3 bytes is padded to 4.
    std::vector<uint8_t> expected =
        Hex("28000000 01000000 02000000 0100 1800 00000000 00000000 232E0000 232E0000 00000000 00000000"
            "FFFFFF 00  0100FF 00");
    // The block goes on for 1024 zero bytes behind the rows.
    expected.resize(expected.size() + 1024);
    EXPECT_THAT(Flag(1, 2).value().GetBlock(), testing::ElementsAreArray(expected));
    // Canvases of 16 and 8 bits give no bitmap.
    EXPECT_FALSE(Flag(2, 2, 16));
    EXPECT_FALSE(Flag(2, 2, 8));
}

using PrintingTest = FrameworkTest;

TEST_F(PrintingTest, PrintsAPictureAndItsFooterThroughCups) {
    PrivateCupsServer server;
    // Has to come before the printer is added, since the answer rests on there being none.
    EXPECT_EQ(App().PrintBitmap(Flag(640, 480), QxPrintFit::KeepProportions, 0, 0, "Photo"), QxPrintResult::NoPrinter);
    server.AddDefaultPrinter();
    EXPECT_EQ(App().PrintBitmap(std::nullopt, QxPrintFit::KeepProportions, 0, 0, "Photo"), QxPrintResult::NoBitmap);
    ASSERT_EQ(App().PrintBitmap(Flag(640, 480), QxPrintFit::KeepProportions, 0, 0, "Photo", "Well ridden"),
              QxPrintResult::Printed);

    const RenderedPage page(server.DocumentOfJob(1), 100);
    const int width = page.GetWidth();
    const int height = page.GetHeight();
    // The upper half of the picture is red and the lower one, magenta in the canvas, leaves the
    // paper white. A twentieth of the width from the left is still margin.
    EXPECT_EQ(page.At(width / 2, height / 4), 0xFF0001u);
    EXPECT_EQ(page.At(width / 2, height * 3 / 4), 0xFFFFFFu);
    EXPECT_EQ(page.At(width / 20, height / 4), 0xFFFFFFu);
    // Counts the pixels that are not white in the bottom right corner, where the footer belongs.
    // The exact shapes of the letters don't matter.
    int ink = 0;
    for (int y = height * 9 / 10; y < height; ++y)
        for (int x = width * 8 / 10; x < width; ++x) ink += page.At(x, y) != 0xFFFFFF;
    EXPECT_GT(ink, 100);
    // Text can be extracted only if the footer was printed as characters and not as part of a
    // picture.
    EXPECT_THAT(server.Run("pdftotext " + server.DocumentOfJob(1).string() + " -"), HasSubstr("Well ridden"));
}

/// What a printer and a dialog of the test's own were asked, and which request fails.
struct Job {
    // A request is noted before it fails, so the failing one is still among the events. The whole
    // text has to match, name included, and an empty `failing` lets everything succeed.
    std::error_code Ask(const std::string& request) {
        events.Add(request);
        return request == failing ? make_error_code(std::errc::io_error) : std::error_code();
    }

    EventLog events;
    std::string failing;
    PageRect picture;
    // Kept so that a test can call it in the middle of a request, as a printer driver does.
    platform::PrinterContext::AbortProc abortProc;
    // Not owned. The application holds the dialog, so the pointer is good only while a job runs.
    QxPrintDialog* dialog = nullptr;
};

/// Its characters are half as wide as the font's size, and its lines 36 high: the footer's band is 100.
class ScriptedPrinter : public platform::PrinterContext {
public:
    explicit ScriptedPrinter(Job& job) : job_(job) {}

    // Less the margins of 50 and 20 on both sides, 3000 by 2100 are left, and 3000 by 2000 above
    // the footer's band.
    platform::PageMetrics GetMetrics() const override { return {3100, 2140, 50, 20, 300}; }
    void SelectFont(const platform::PrinterFont& font) override { size_ = font.size; }
    platform::PrinterTextExtent GetTextExtent(std::string_view text) const override {
        // Uses the size last selected, which is 0 at first: text measured before a font is
        // selected would have no width.
        return {static_cast<int32_t>(text.size()) * size_ / 2, 36};
    }
    std::error_code SetAbortProc(AbortProc proc) override {
        job_.abortProc = std::move(proc);
        return job_.Ask("SetAbortProc");
    }
    std::error_code StartDoc(std::string_view name) override { return job_.Ask("StartDoc " + std::string(name)); }
    std::error_code StartPage() override { return job_.Ask("StartPage"); }
    std::error_code StretchBitmap(const PageRect& target, const platform::PrinterBitmap&) override {
        job_.picture = target;
        return job_.Ask("StretchBitmap");
    }
    // Drawing text and aborting return no error, so they are only noted and can't be made to fail.
    void TextOut(int32_t x, int32_t y, std::string_view) override {
        job_.events.Add("TextOut " + std::to_string(x) + " " + std::to_string(y));
    }
    std::error_code EndPage() override { return job_.Ask("EndPage"); }
    std::error_code EndDoc() override { return job_.Ask("EndDoc"); }
    void AbortDoc() override { job_.events.Add("AbortDoc"); }

private:
    Job& job_;
    int32_t size_ = 0;
};

class ScriptedDialog : public QxPrintDialog {
public:
    explicit ScriptedDialog(Job& job) : QxPrintDialog("Jet", "USB"), job_(job) {
        // The dialog is announced before it is initialised, and Init already writes its first text
        // through the override below, which needs `job_` to be set.
        job.dialog = this;
        PrintDialogProc(Event::Init);
    }
    void SetItemText(Item, std::string_view text) override { job_.events.Add("Dialog " + std::string(text)); }

private:
    // There is no real window, so focus and position are ignored. Only texts and the closing
    // become events.
    void FocusItem(Item) override {}
    void CenterOnScreen() override {}
    void CloseWindow() override { job_.events.Add("Dialog closed"); }

    Job& job_;
};

class PrintJobTest : public FrameworkTest {
protected:
    // Hands out a new printer and a new dialog on each call, all of them reporting to the same
    // Job.
    struct Application : TestApplication {
        Application(EventLog& events, Job& watched) : TestApplication(events), job(watched) {}
        std::unique_ptr<platform::PrinterContext> GetPrinterDC() override {
            return std::make_unique<ScriptedPrinter>(job);
        }
        std::unique_ptr<QxPrintDialog> CreatePrintDialog() override { return std::make_unique<ScriptedDialog>(job); }
        Job& job;
    };

    PrintJobTest() {
        // Takes the place of the fixture's application, and has to be initialised before a test
        // uses it.
        application_ = std::make_unique<Application>(events_, job_);
        application_->init();
    }

    QxPrintResult Print(std::string_view name = "Photo") {
        return App().PrintBitmap(Flag(4, 2), QxPrintFit::Stretch, 0, 0, name, "ten  chars");
    }

    Job job_;
};

TEST_F(PrintJobTest, LaysThePictureOutAboveTheFooter) {
    struct Case {
        int width, height;
        QxPrintFit fit;
        PageRect expected;
    };
    // The first picture is limited by height: 2000 high makes it 2666 wide, and half of the 334
    // left over plus the margin of 50 gives 217. The second is limited by width: 3000 wide makes
    // it 428 high, starting at 20 + 786 = 806. Scale multiplies 64 by 2 and 48 by 3, and Stretch
    // fills the area. These two start at 0, 0.
    const Case cases[] = {
        {64, 48, QxPrintFit::KeepProportions, {217, 20, 2883, 2020}},
        {70, 10, QxPrintFit::KeepProportions, {50, 806, 3050, 1234}},
        {64, 48, QxPrintFit::Scale, {0, 0, 128, 144}},
        {64, 48, QxPrintFit::Stretch, {0, 0, 3000, 2000}},
    };
    for (const Case& c : cases) {
        App().PrintBitmap(Flag(c.width, c.height), c.fit, 2, 3, "Photo");
        EXPECT_EQ(job_.picture, c.expected) << &c - cases;
    }
    Print();
    // The jobs in the loop had no footer, so this one text comes from the last job alone.
    EXPECT_THAT(job_.events.Take("TextOut"), ElementsAre("TextOut 2880 2044"));
}

TEST_F(PrintJobTest, AnswersWithTheStepThatFailed) {
    // The third value is the last request made. When starting the page or sending the picture
    // fails, the document is still ended. After a failure of SetAbortProc, StartDoc or EndPage
    // nothing more is asked.
    const std::tuple<const char*, QxPrintResult, const char*> cases[] = {
        {"", QxPrintResult::Printed, "EndDoc"},
        {"SetAbortProc", QxPrintResult::AbortProcFailed, "SetAbortProc"},
        {"StartDoc Photo", QxPrintResult::StartFailed, "StartDoc Photo"},
        {"StartPage", QxPrintResult::StartFailed, "EndDoc"},
        {"StretchBitmap", QxPrintResult::PictureFailed, "EndDoc"},
        {"EndPage", QxPrintResult::EndFailed, "EndPage"},
        {"EndDoc", QxPrintResult::EndFailed, "EndDoc"},
    };
    for (const auto& [failing, result, lastRequest] : cases) {
        job_.failing = failing;
        EXPECT_EQ(Print(), result) << failing;
        // Taking the events also empties the log, so the next case starts afresh.
        EXPECT_EQ(job_.events.Take().back(), lastRequest) << failing;
    }
}

/// Shows nothing, and holds a click until the layer asks for input.
struct HostWithAClick : platform::Host {
    bool OpenWindow(const platform::Window&) override { return true; }
    void CloseWindow() override {}
    void RaiseWindow() override {}
    void ReadInput() override {
        // The click is removed before it is passed on, so it is delivered once even if input is
        // read again meanwhile.
        if (click) platform::user::Click(*std::exchange(click, std::nullopt));
    }
    bool WaitForInput(std::chrono::nanoseconds) override { return click.has_value(); }
    bool Present(const platform::Bitmap&, const platform::Rect&) override { return false; }
    void MoveCursor(platform::Point) override {}
    void SetCursorVisible(bool) override {}
    std::optional<platform::MessageBoxAnswer> Ask(const platform::MessageBox&) override { return std::nullopt; }

    std::optional<platform::Point> click;
};

TEST_F(PrintJobTest, KeepsTheWindowAnsweringUntilTheUserCancels) {
    Enter();
    // The click goes to the program, not to the dialog. The program's handler then sends the
    // dialog its command, which cancels the job.
    events_.On("LeftButtonDown 1 1", [&] { job_.dialog->PrintDialogProc(QxPrintDialog::Event::Command); });
    // The click is posted, or it is the host's until the layer asks the host for input, as a peek does.
    HostWithAClick* host = nullptr;
    job_.events.On("StretchBitmap", [&] {
        // The first call finds nothing waiting and lets the job go on. The second one, after the
        // click, has to fetch and dispatch it before it answers, and then says to stop.
        EXPECT_TRUE(job_.abortProc());
        if (host)
            host->click = {1, 1};
        else
            platform::user::Click({1, 1});
        // The driver takes the page for a while, and calls nothing meanwhile.
        platform::RunClockByHand(platform::Ticks() + 10);
        EXPECT_FALSE(job_.abortProc());
    });

    // The posted click has to be tried first, since the host set in the second round stays in
    // place.
    for (const bool hosted : {false, true}) {
        SCOPED_TRACE(hosted ? "from the host" : "posted");
        if (hosted) {
            auto owned = std::make_unique<HostWithAClick>();
            // The desktop owns the host from here on. The plain pointer is kept so that the
            // handler above can give it a click.
            host = owned.get();
            platform::Desktop::Get().SetHost(std::move(owned));
        }
        // The name has 40 characters, and both the dialog and the document get the first 31 of
        // them.
        Print(std::string(40, 'n'));
        const std::string name(31, 'n');
        // The dialog closes while the picture is being sent. The picture's request itself succeeds
        // and the footer is still drawn, but then AbortDoc takes the place of EndPage and EndDoc.
        EXPECT_THAT(job_.events.Take(),
                    ElementsAre("Dialog on Jet on USB", "SetAbortProc", "Dialog Printing '" + name + "'",
                                "StartDoc " + name, "StartPage", "Dialog Sending bitmap to printer...", "StretchBitmap",
                                "Dialog closed", "TextOut 2880 2044", "AbortDoc"));
        // Only the press was dispatched during the job. The release stays in the queue, and is
        // taken out below so that it does not turn up in the next round.
        EXPECT_THAT(events_.Take(), ElementsAre("LeftButtonDown 1 1"));
        while (platform::DispatchNextMessage()) continue;  // the release, after the job
        EXPECT_THAT(events_.Take(), ElementsAre("LeftButtonUp 1 1"));
    }
}

}  // namespace
