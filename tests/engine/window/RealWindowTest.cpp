// The engine in a real window, on an X server of the test's own.

#include <future>

#include "engine/graphics/Pictures.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/window/LumoPointerDevice.h"
#include "engine/window/WindowedApplication.h"
#include "platform/display/Desktop.h"
#include "platform/display/HostDisplay.h"
#include "platform/display/MessageBox.h"
#include "platform/system/Clock.h"
#include "support/VirtualDisplay.h"

// Last, since their macros would rename what the headers above declare.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

using testing::ElementsAre;
using Input = WindowedApplication::Input;
using enum LumoEventKind;

constexpr const char* kTitle = "Real window";

/// On a display of 1700 by 960, the picture is doubled and starts 210 pixels in.
class RealWindowTest : public testing::Test {
protected:
    // Has to be called through ASSERT_NO_FATAL_FAILURE: a failed ASSERT in here only leaves this
    // method, and the test would go on without a window. The host display is opened before the
    // application, whose window is then found by its title.
    void Open(bool fullScreen = true) {
        platform::RunClockFreely();
        ASSERT_FALSE(platform::OpenHostDisplay({{}, fullScreen}));
        application_.emplace(kTitle);
        window_ = x_.WaitForWindow(kTitle);

        palette_ = RandomPalette(1);
        palette_->SetEntry(kBlue, 1);
        palette_->SetEntry(kRed, 2);
        // Set before the fills, so that blue and red are found at entries 1 and 2. The picture
        // holds entries and not colours, which lets a test recolour the mark by changing entry 2
        // alone.
        GetScreenDevice().GetPaletteDriver().SetPalette(*palette_);
        application_->display->FillRect(kBlue);
        application_->display->FillRect(kRed, LumoRect{100, 50, 101, 52});
    }

    // Runs the periodicals before every look at the condition, since the engine takes in window
    // events and shows its picture on this thread. A plain wait would leave both undone.
    static bool RunUntil(const std::function<bool()>& condition) {
        return Eventually([&] {
            LumoPeriodical::RunAll();
            return condition();
        });
    }

    // Waits for at least count events but does not fail if they stay away. It returns whatever has
    // come, so the caller's comparison reports what is missing or too much. The list is empty
    // afterwards.
    std::vector<Input> TakeInput(size_t count) {
        RunUntil([&] { return application_->input.size() >= count; });
        return std::exchange(application_->input, {});
    }

    // Declared first and so destroyed last: the X server must still be there when the application
    // closes its window.
    VirtualDisplay x_{1700, 960};
    VirtualDisplay::WindowId window_ = 0;
    std::optional<WindowedApplication> application_;
    std::unique_ptr<LumoPalette> palette_;
};

TEST_F(RealWindowTest, ShowsThePictureAndReportsInputInItsPixels) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const auto shows = [this](uint32_t mark) {
        const Screenshot shot = x_.TakeScreenshot();
        for (int y = 0; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                // The red mark covers 1 by 2 pixels at 100, 50. Doubled and moved by 210 it starts
                // at 210 + 2 * 100 = 410 and 2 * 50 = 100, and is 2 by 4 pixels large.
                const bool marked = LumoRect{410, 100, 412, 104}.Contains(LumoPoint{x, y});
                // The picture ends at 210 + 2 * 640 = 1490. Both bars beside it must be black, and
                // everything else blue.
                if (shot.At(x, y) != (x < 210 || x >= 1490 ? 0 : marked ? mark : 0x0000FF)) return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(RunUntil([&] { return shows(0xFF0000); }));

    // As in a fade: only the palette changes, and nobody pumps.
    palette_->SetEntry(kGreen, 2);
    GetScreenDevice().GetPaletteDriver().SetPalette(*palette_);
    // Eventually is used directly, because RunUntil would run the periodicals and could show the
    // new colours by itself.
    EXPECT_TRUE(Eventually([&] {
        platform::Wait(12);
        return shows(0x00FF00);
    }));

    // Turned back into the picture's pixels: (411 - 210) / 2 = 100 and 103 / 2 = 51, both rounded
    // down. The second click is in the right bar, where (1699 - 210) / 2 = 744 is clamped to 639.
    // Button 3 is the right one in X.
    x_.Click(411, 103);
    x_.Click(1699, 959, 3);
    EXPECT_THAT(TakeInput(4), ElementsAre(Input{kMouseDown, {LeftButtonDown, 0, {}, 0, 100, 51}},
                                          Input{kMouseUp, {LeftButtonUp, 0, {}, 0, 100, 51}},
                                          Input{kMouseDown, {RightButtonDown, 0, {}, 0, 639, 479}},
                                          Input{kMouseUp, {RightButtonUp, 0, {}, 0, 639, 479}}));

    // The cursor goes to the second of the two screen pixels in each direction: 210 + 2 * 5 + 1 =
    // 221 and 2 * 6 + 1 = 13. Halved again, these give 5 and 6.
    LumoPointerDevice::GetCurrent().SetPosition({5, 6});
    EXPECT_THAT(x_.Xdotool({"getmouselocation"}), testing::StartsWith("x:221 y:13 "));

    // Makes eight events: three for Escape, one for shift going down, three for the letter and one
    // for shift coming up. The last has no modifier any more, as shift is up by then.
    x_.Xdotool({"key", "Escape", "keydown", "shift", "key", "a", "keyup", "shift"});
    EXPECT_THAT(TakeInput(8),
                ElementsAre(Input{kKeyDown, {KeyDown, 0, LumoSpecialKey::Escape, 0, 5, 6}},
                            Input{kKeyDown, {KeyDown, 0, {}, 27, 5, 6}},
                            Input{kKeyUp, {KeyUp, 0, LumoSpecialKey::Escape, 0, 5, 6}},
                            Input{kKeyDown, {KeyDown, 1, {}, 0, 5, 6}}, Input{kKeyDown, {KeyDown, 1, {}, 0, 5, 6}},
                            Input{kKeyDown, {KeyDown, 1, {}, 'A', 5, 6}}, Input{kKeyUp, {KeyUp, 1, {}, 0, 5, 6}},
                            Input{kKeyUp, {KeyUp, 0, {}, 0, 5, 6}}));
}

// The X library reads the events that have come whenever it reads from the connection, as it does for any answer that
// SDL waits for. Those it holds already are as good as come: the connection has nothing more to wake the wait with.
TEST_F(RealWindowTest, EventsThatTheXLibraryHoldsAlreadyEndTheWaitForInput) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(RunUntil([&] { return x_.GetFocus() == window_; }));
    // Takes in what opening and focusing the window brought, so that only the key pressed below is
    // left to count.
    WindowedApplication::Pump();
    application_->input.clear();
    SDL_SysWMinfo system;
    // SDL fills in the structure only if it finds in it the version that the caller was built
    // with.
    SDL_VERSION(&system.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_GetKeyboardFocus(), &system));
    Display* const x11 = system.info.x11.display;

    x_.Key("a");
    // Waits for an answer from the server, and so reads the events that came before it into the
    // library's own queue.
    XSync(x11, False);
    // QueuedAlready counts without reading from the connection. This makes sure that the key is
    // really held by the library, or the wait below would prove nothing.
    ASSERT_GT(XEventsQueued(x11, QueuedAlready), 0);
    EXPECT_TRUE(platform::Desktop::Get().GetHost()->WaitForInput(std::chrono::milliseconds(500)));
    using testing::_;
    using testing::Field;
    using testing::Pair;
    // The positions and modifiers do not matter here, so only the kinds and the typed character
    // are compared.
    EXPECT_THAT(TakeInput(3),
                ElementsAre(Pair(kKeyDown, _), Pair(kKeyDown, Field(&LumoEvent::character, 'a')), Pair(kKeyUp, _)));
}

TEST_F(RealWindowTest, LosesTheFocusComesBackWhenCalledAndCloses) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(RunUntil([&] { return x_.GetFocus() == window_; }));
    x_.FocusElsewhere();
    ASSERT_TRUE(RunUntil([] { return LumoAppInactive; }));

    // The window is found by its class and title, not through the application object. The flag is
    // cleared only once the events of the new focus have been handled, hence the wait.
    EXPECT_TRUE(platform::BringWindowToFront(LumoWinDisplay::kWindowClass, kTitle));
    EXPECT_TRUE(RunUntil([] { return !LumoAppInactive; }));

    x_.Close(window_);
    EXPECT_TRUE(RunUntil([&] { return application_->IsQuitting(); }));
    // Quitting alone does not take the window away; destroying the application does. The server
    // may need a moment for it, so the search is repeated.
    application_.reset();
    EXPECT_TRUE(Eventually([&] { return x_.FindWindows(kTitle).empty(); }));
}

TEST_F(RealWindowTest, InAWindowThePictureFollowsTheWindowsSize) {
    ASSERT_NO_FATAL_FAILURE(Open(false));
    // The middle of the display, at the picture's own size.
    EXPECT_TRUE(RunUntil([&] { return x_.TakeScreenshot().At(530 + 100, 240 + 50) == 0xFF0000; }));

    const std::string id = std::to_string(window_);
    // At 1280 by 1000 the picture is doubled to 1280 by 960, which leaves bars of 20 pixels above
    // and below. The pixel at 100, 51 then covers 200 to 201 and 122 to 123.
    x_.Xdotool({"windowmove", id, "0", "0", "windowsize", id, "1280", "1000"});
    EXPECT_TRUE(RunUntil([&] { return x_.TakeScreenshot().At(201, 20 + 103) == 0xFF0000; }));
    // Comes only after the picture was seen in its new place, so that the click is converted with
    // the new size.
    x_.Click(201, 20 + 103);
    EXPECT_THAT(TakeInput(2), testing::Contains(Input{kMouseDown, {LeftButtonDown, 0, {}, 0, 100, 51}}));
}

TEST_F(RealWindowTest, AMessageBoxTakesItsAnswerFromTheUser) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(RunUntil([&] { return x_.GetFocus() == window_; }));
    platform::Wait(20);
    // ShowMessageBox does not return before there is an answer, so the answer has to come from
    // another thread. This thread leaves x_ alone until user.get() has waited for the other one.
    auto user = std::async(std::launch::async, [this] {
        x_.Focus(x_.WaitForWindow("Question"));
        x_.Key("Return");
    });
    EXPECT_EQ(platform::ShowMessageBox("Insert the disc.", "Question", platform::MessageBoxButtons::RetryCancel),
              platform::MessageBoxAnswer::Retry);
    user.get();
    // When the box is gone, the focus must return to the engine's window without any help from the
    // test.
    EXPECT_TRUE(RunUntil([&] { return x_.GetFocus() == window_; }));
}

}  // namespace
