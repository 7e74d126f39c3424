/*
 * Drives the desktop as a user would and checks the messages, the waiting and the pictures that
 * follow. Input made through the user functions is queued, and DispatchAll or WaitForMessage takes
 * it out again. Time passes on a clock set by hand, so waits can be compared to the millisecond;
 * one test lets it run freely and then puts it back. Where a host is needed, a recording one
 * stands in and notes what it was asked to show and how long to sleep.
 */
#include "platform/display/Desktop.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "platform/display/DisplayError.h"
#include "platform/display/HostDisplay.h"
#include "platform/display/MessageQueue.h"
#include "platform/display/Refresh.h"
#include "platform/system/Clock.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Kind = MessageKind;

// Empties the queue through the window procedures and returns the kinds in the order of delivery.
// Messages that a procedure causes on the way are included.
std::vector<Kind> DispatchAll() {
    std::vector<Kind> kinds;
    while (const std::optional<Message> message = DispatchNextMessage()) kinds.push_back(message->kind);
    return kinds;
}

// A host without a screen. It refuses a window with an empty title, and its title is set by
// opening and cleared by closing, which lets a test see whether a window is open.
struct RecordingHost : Host {
    bool OpenWindow(const Window& window) override {
        title = window.GetTitle();
        return !title.empty();
    }
    void CloseWindow() override { title.clear(); }
    void RaiseWindow() override { ++raised; }
    void ReadInput() override {}
    // Returns at once and reports no input, so the length asked for is recorded but not slept.
    bool WaitForInput(std::chrono::nanoseconds time) override {
        slept.push_back(std::chrono::duration<double, std::milli>(time).count());
        return false;
    }
    bool Present(const Bitmap& frame, const Rect&) override {
        firstColours.push_back(frame.GetColorTable()[0].red);
        return shows;
    }
    void MoveCursor(Point) override {}
    void SetCursorVisible(bool) override {}
    std::optional<MessageBoxAnswer> Ask(const MessageBox&) override { return std::nullopt; }

    std::string title;
    int raised = 0;
    bool shows = true;              ///< What each present answers: whether a pixel on the screen changed.
    std::vector<int> firstColours;  ///< The red of entry 0, each time that the picture was shown.
    std::vector<double> slept;      ///< In milliseconds.
};

class DesktopTest : public testing::Test {
protected:
    DesktopTest() {
        window_.Show(ShowCommand::Show);
        window_.Update();
    }

    // The desktop owns the host, so the reference holds only until the host is replaced. The 20 ms
    // are longer than one refresh of 16.7 ms: a picture still due is shown in them and then
    // forgotten, and tests count from zero.
    RecordingHost& AddHost() {
        Desktop::Get().SetHost(std::make_unique<RecordingHost>());
        Wait(20);
        auto& host = static_cast<RecordingHost&>(*Desktop::Get().GetHost());
        host.firstColours.clear();
        return host;
    }

    // Changes the picture by one palette entry. The value is cut to 8 bits, so counters above 255
    // may be passed: 256 becomes 0, still different from the 255 before it.
    static void SetFirstColour(int red) {
        const Color colour{static_cast<std::uint8_t>(red), 0, 0};
        Screen::Get().SetPalette(0, {&colour, 1});
    }

    Window window_{{"class"}, "title", 100, 50};
};

TEST_F(DesktopTest, PaintComesLastAndErasesOnlyWhenAskedTo) {
    window_.SetBackground(kBlack);
    // Asks for a paint without erasing. The background set just above must therefore not appear
    // yet.
    window_.Invalidate(false);
    user::PressKey(Key::Return);
    user::CloseWindow();
    // Paint was asked for first and still comes last, even after Quit.
    EXPECT_THAT(DispatchAll(), ElementsAre(Kind::KeyDown, Kind::Character, Kind::Close, Kind::Quit, Kind::Paint));
    // The last pixel inside the 100 by 50 window is still white; its neighbour at 100 lies
    // outside.
    EXPECT_EQ(DeviceContext::ForScreen().GetPixel({99, 49}), kWhite);
    EXPECT_EQ(DeviceContext::ForScreen().GetPixel({100, 49}), kBlack);

    // A change of size does erase, so now the black background shows.
    window_.Resize(100, 40);
    EXPECT_THAT(DispatchAll(), ElementsAre(Kind::Paint));
    EXPECT_EQ(DeviceContext::ForScreen().GetPixel({99, 39}), kBlack);
}

TEST_F(DesktopTest, ActivationIsReportedOncePerChange) {
    // The window starts out active, so the first true changes nothing, nor does the second false.
    // The two real changes give one message each, and becoming active also asks for the palette.
    for (const bool active : {true, false, false, true}) user::Activate(active);
    EXPECT_THAT(DispatchAll(), ElementsAre(Kind::ActivateApp, Kind::ActivateApp, Kind::QueryNewPalette, Kind::Paint));
}

TEST_F(DesktopTest, MessagesGoWithTheirRangeOrTheirWindow) {
    user::PressKey(Key::Tab);
    user::Click({1, 1}, MouseButton::Right);
    user::Activate(false);
    // Removes the waiting messages whose kind lies in this range; the clicks and the activation
    // stay.
    DropMessages(Kind::KeyDown, Kind::Character);
    EXPECT_THAT(DispatchAll(), ElementsAre(Kind::RightButtonDown, Kind::RightButtonUp, Kind::ActivateApp));
    {
        // Destroyed with its click still undelivered, which must go with it rather than reach a
        // window that no longer exists.
        Window brief({"class"}, "brief", 1, 1);
        brief.Show(ShowCommand::Show);
        user::Click({1, 1});
    }
    EXPECT_THAT(DispatchAll(), IsEmpty());
}

TEST_F(DesktopTest, WithoutAHostAWaitGoesStraightToWhatIsDue) {
    const std::uint32_t start = Ticks();
    user::CloseWindow();
    // A message is already waiting, so the 30 ms are not used.
    EXPECT_TRUE(WaitForMessage(Deadline::In(30)));
    DispatchAll();
    EXPECT_EQ(TicksSince(start), 0u);

    // How far the clock moves for each deadline. One wait covers at most 100 ms, so a deadline 5 s
    // away passes 100 just as none at all does. The deadline is made from the current tick in each
    // row, because the rows before have moved the clock.
    const struct {
        const char* due;
        Deadline (*at)(std::uint32_t now);
        std::uint32_t passes;
    } rows[] = {
        {"at once", [](std::uint32_t) { return Deadline::Now(); }, 0},
        {"past", [](std::uint32_t now) { return Deadline::At(now - 5); }, 0},
        {"in 30 ms", [](std::uint32_t now) { return Deadline::At(now + 30); }, 30},
        {"never", [](std::uint32_t) { return Deadline::Never(); }, 100},
        {"in 5 s", [](std::uint32_t now) { return Deadline::At(now + 5000); }, 100},
    };
    for (const auto& row : rows) {
        const std::uint32_t before = Ticks();
        EXPECT_FALSE(WaitForMessage(row.at(before))) << row.due;
        EXPECT_EQ(TicksSince(before), row.passes) << row.due;
    }
}

TEST_F(DesktopTest, AWaitForAMessageLastsUntilTheNextThingIsDue) {
    AddHost();
    const std::uint32_t start = Ticks();
    EXPECT_FALSE(WaitForMessage(Deadline::At(start + 12)));
    EXPECT_EQ(TicksSince(start), 12u);
    // The clock already stands at 12, so a deadline at 5 is past and takes no time.
    EXPECT_FALSE(WaitForMessage(Deadline::At(start + 5)));
    EXPECT_EQ(TicksSince(start), 12u);
    // With nothing due, long enough to look for calls from another copy ten times a second.
    EXPECT_FALSE(WaitForMessage(Deadline::Never()));
    EXPECT_EQ(TicksSince(start), 112u);

    // Across the wrap of the tick count.
    RunClockByHand(UINT32_MAX - 2);
    EXPECT_FALSE(WaitForMessage(Deadline::At(4)));
    EXPECT_EQ(Ticks(), 4u);
}

TEST_F(DesktopTest, AHostSleepsUntilInputOrTheDeadlineAndLooksForCallsMeanwhile) {
    RecordingHost& host = AddHost();
    RunClockFreely();
    WaitForMessage(Deadline::In(40));
    WaitForMessage(Deadline::Never());
    // Until the tick that is due begins: the call comes some way into a tick, so less than the whole milliseconds.
    ASSERT_EQ(host.slept.size(), 2u);
    EXPECT_GT(host.slept[0], 39);
    EXPECT_LT(host.slept[0], 40);
    EXPECT_GT(host.slept[1], 99);
    EXPECT_LT(host.slept[1], 100);

    // What the user did while it slept is given at once.
    host.slept.clear();
    user::Click({1, 1});
    EXPECT_EQ(WaitForMessage(Deadline::Never())->kind, MessageKind::LeftButtonDown);
    EXPECT_THAT(host.slept, IsEmpty());
    // The clock is shared, so it goes back to manual stepping for the tests that follow.
    RunClockByHand();
}

TEST_F(DesktopTest, ThePictureIsShownOnceARefreshAtMostAndNotAtAllAtRest) {
    RecordingHost& host = AddHost();
    // Two seconds in which nothing changes, passed in waits of up to 100 ms.
    for (const std::uint32_t start = Ticks(); TicksSince(start) < 2000;) WaitForMessage(Deadline::Never());
    EXPECT_THAT(host.firstColours, IsEmpty());

    for (int ms = 0; ms < 1000; ++ms) {
        SetFirstColour(ms);
        PeekMessage();
        Wait(1);
    }
    // A thousand changes in one second, but one picture per refresh at 60 a second.
    EXPECT_NEAR(host.firstColours.size(), 60, 1);

    // A change that has to sit out this refresh ends the wait at the start of the next one.
    SetFirstColour(1);
    // Uses up the current refresh, so the next change cannot be shown before the following one.
    Desktop::Get().PresentNow();
    SetFirstColour(2);
    const std::uint32_t changed = Ticks();
    WaitForMessage(Deadline::Never());
    EXPECT_EQ(Ticks(), StartOfRefresh(RefreshAt(changed) + 1));
    EXPECT_EQ(host.firstColours.back(), 2);
}

TEST_F(DesktopTest, CountsThePicturesThatChangeTheScreen) {
    // The pictures shown while the frame buffer changes every millisecond, and then while it rests for 500 ms, in
    // which the last change is shown.
    const auto changeEveryMillisecond = [](int milliseconds) {
        const std::uint64_t before = GetShownPictures();
        for (int ms = 0; ms < milliseconds; ++ms) {
            SetFirstColour(ms % 2);
            PeekMessage();
            Wait(1);
        }
        for (const std::uint32_t start = Ticks(); TicksSince(start) < 500;) WaitForMessage(Deadline::Never());
        return GetShownPictures() - before;
    };
    // Without a host, every present of a changed frame buffer, once a refresh as with one.
    EXPECT_NEAR(changeEveryMillisecond(1000), 61, 1);
    EXPECT_EQ(changeEveryMillisecond(0), 0u);

    // With one, those in which it changed a pixel on the screen.
    RecordingHost& host = AddHost();
    host.shows = false;
    // The host is still handed a picture each refresh, about 31 in 500 ms, but since it reports no
    // visible change none is counted.
    EXPECT_EQ(changeEveryMillisecond(500), 0u);
    EXPECT_NEAR(host.firstColours.size(), 31, 1);
    host.shows = true;
    host.firstColours.clear();
    const std::uint64_t shown = changeEveryMillisecond(500);
    EXPECT_EQ(shown, host.firstColours.size());
    EXPECT_NEAR(shown, 31, 1);
}

TEST_F(DesktopTest, AFadeShowsToItsEndWithoutAPump) {
    RecordingHost& host = AddHost();
    // 50 steps of 12 ms are 600 ms, or 36 refreshes. The steps come faster than the refreshes, so
    // some colours are never shown. No message is fetched here: Wait alone has to present.
    for (int step = 50; step > 0; --step) {
        SetFirstColour(step);
        Wait(12);
    }
    EXPECT_NEAR(host.firstColours.size(), 36, 1);

    // A change right after a showing has to sit out that refresh, inside one long wait.
    SetFirstColour(200);
    Desktop::Get().PresentNow();
    SetFirstColour(0);
    Wait(40);
    EXPECT_EQ(host.firstColours.back(), 0);
}

TEST_F(DesktopTest, AnotherCopyFindsTheWindowByClassAndPresentTitle) {
    RecordingHost& host = AddHost();
    // The process id keeps the title apart from that of another run of these tests at the same
    // time.
    const std::string title = "copy " + std::to_string(getpid());
    EXPECT_FALSE(BringWindowToFront("class", title));
    window_.SetTitle(title);
    // The recording host learns titles only in OpenWindow, so a new title must have opened the
    // window there again.
    EXPECT_EQ(host.title, title);
    EXPECT_FALSE(BringWindowToFront("other class", title));
    EXPECT_TRUE(BringWindowToFront("class", title));
    // The request is not acted on at once: calls are looked for ten times a second, so 100 ms are
    // enough to meet it.
    Wait(100);
    EXPECT_EQ(host.raised, 1);

    window_.Show(ShowCommand::Hide);
    EXPECT_FALSE(BringWindowToFront("class", title));
}

TEST_F(DesktopTest, AWindowThatTheHostCannotOpenIsNotShown) {
    AddHost();
    Window refused({"class"}, "", 1, 1);
    EXPECT_EQ(refused.Show(ShowCommand::Show), DisplayError::NoHostDisplay);
    EXPECT_FALSE(refused.IsVisible());
}

TEST_F(DesktopTest, AProcedureThatWaitsForTheButtonSeesItComeUp) {
    AddHost();
    // Static, so that the procedure can count without capturing. It is reset because the value
    // would survive a repeated run.
    static int waits;
    waits = 0;
    const WindowProcedure procedure = [](const Message& message) {
        // The click is complete before the message is delivered, yet the button must first read as
        // down and come up after one wait. The limit of 9 ends the loop if it never does.
        for (; message.kind == Kind::LeftButtonDown && IsButtonDown(MouseButton::Left) && waits < 9; ++waits) Wait(1);
        DefaultWindowProcedure(message);
    };
    Window window({"class", procedure}, "waiting", 1, 1);
    window.Show(ShowCommand::Show);
    user::Click({});
    DispatchAll();
    EXPECT_EQ(waits, 1);
}

TEST(MessageBox, IsKeptAndAnsweredByTheResponderOrElseDeclined) {
    // With no responder set, Ok is answered where it is the one button, and Cancel where there is
    // a choice.
    EXPECT_EQ(ShowMessageBox("Done", "Paddock", MessageBoxButtons::Ok), MessageBoxAnswer::Ok);
    EXPECT_EQ(ShowMessageBox("No disc", "Paddock", MessageBoxButtons::RetryCancel), MessageBoxAnswer::Cancel);
    AnswerMessageBoxes([](const MessageBox&) { return MessageBoxAnswer::Retry; });
    EXPECT_EQ(ShowMessageBox("Still none", "Paddock", MessageBoxButtons::RetryCancel), MessageBoxAnswer::Retry);
    ASSERT_EQ(ShownMessageBoxes().size(), 3u);
    EXPECT_EQ(ShownMessageBoxes()[1].text, "No disc");
}

TEST(HostDisplay, WithoutADisplayItFailsWithoutAWord) {
    for (const char* variable : {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(variable);
    // A display that cannot be reached, and further down none named at all: both must give the
    // same error and print nothing.
    setenv("DISPLAY", "nowhere", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(OpenHostDisplay(), DisplayError::NoHostDisplay);
    unsetenv("DISPLAY");
    EXPECT_EQ(OpenHostDisplay(), DisplayError::NoHostDisplay);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace platform
