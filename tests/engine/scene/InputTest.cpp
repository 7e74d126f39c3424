/*
 * Sends window messages through the event manager and checks what reaches the scene, the mouse
 * router's subscribers and an editable control. MouseTest subscribes the world to the router's
 * queries and itself to the router's reports, so a click ends up as entries in heard and a copy in
 * mouse. ControlTest adds a control that sends its commands to the same list, which makes their
 * order visible. Time passes when a test waits, and the control notices it in SpendTime.
 */
#include "engine/scene/LumoBitmapFont.h"
#include "engine/scene/LumoControlElement.h"
#include "engine/scene/LumoMouseRouter.h"
#include "engine/scene/LumoSceneMouse.h"
#include "engine/scene/SceneFixture.h"
#include "engine/window/LumoWinEventManager.h"
#include "platform/display/Input.h"

namespace {

using platform::MessageKind;
using testing::ElementsAre;
using testing::IsEmpty;

/// Feeds window messages to an event manager, and hears what the scene would.
class MouseTest : public SceneFixture, public LumoSubscriber {
protected:
    MouseTest() {
        router.GetQueryNotifier().AddSubscriber(&world);
        router.GetSceneNotifier().AddSubscriber(this);
        ShowIn(40, 20);
    }

    void ListenToMessage(LumoMessage message, void* parameter) override {
        heard.push_back(message);
        // The parameter is a LumoSceneMouse for these two messages, so no other message may be
        // cast. A copy is kept for the test to read after the call.
        if (message == kScenePress || message == kSceneRelease) mouse = *static_cast<LumoSceneMouse*>(parameter);
    }

    void Send(const platform::Message& message) {
        LumoEvent event;
        events.TranslateEvent(message, event);
    }

    /// The messages that a button event sets off.
    std::vector<LumoMessage> Click(int x, int y, MessageKind kind = MessageKind::LeftButtonDown) {
        // The message carries just its kind, so the cursor must be in place before it is sent.
        // Clearing the list means the result holds what this one event set off.
        platform::SetCursorPosition({x, y});
        heard.clear();
        Send({.kind = kind});
        return heard;
    }

    LumoWinEventManager events;
    LumoMouseRouter router;
    std::vector<LumoMessage> heard;
    LumoSceneMouse mouse;
};

TEST_F(MouseTest, TheTopmostSolidPixelIsHit) {
    viewport.SetRect({10, 5, 40, 20});
    viewport.SetOrigin(100, 0, 0);
    router.SetOrigin({1, 2});
    auto& top = AddTo(world, {100, 0, 2}, Picture({"t.tt"}));
    auto& below = AddTo(world, {100, 0, 1}, Picture({"bbb"}));
    Frame();
    const auto at = [&](int x) {
        // The click lies at 11 + x, 7. Taking off the router's origin of 1, 2 and the viewport's
        // corner at 10, 5 leaves x, 0 in the view, which starts at 100 in the world. For x = 2 the
        // scene point is therefore 12, 5.
        EXPECT_THAT(Click(11 + x, 7, MessageKind::RightButtonDown), ElementsAre(kScenePress));
        return mouse.element;
    };

    EXPECT_EQ(at(2), &top);
    EXPECT_EQ(mouse.hit, LumoHit::ElementWithCanvas);
    EXPECT_EQ(mouse.canvas, top.GetCanvas());
    EXPECT_EQ(mouse.viewPoint, (LumoPoint{2, 0}));
    EXPECT_EQ(mouse.scenePoint, (LumoPoint{12, 5}));
    EXPECT_FALSE(mouse.IsLeftPress());

    // The second pixel of "t.tt" is transparent, so the click falls through until pixel hits are
    // turned off for the upper element.
    EXPECT_EQ(at(1), &below);
    top.SetPixelHit(false);
    EXPECT_EQ(at(1), &top);
    top.SetMouseTransparent(true);
    EXPECT_EQ(at(0), &below);
    below.SetClip(LumoRect{1, 0, 9, 9});
    EXPECT_EQ(at(0), nullptr);
    EXPECT_EQ(at(1), &below);
    below.SetHidden(true);
    EXPECT_EQ(at(1), nullptr);
    EXPECT_EQ(mouse.hit, LumoHit::Background);
}

TEST_F(MouseTest, OverNothingOnlyAReleaseIsReported) {
    viewport.SetRect({10, 5, 20, 20});
    // The right edge does not belong to the viewport: with a rectangle from 10 to 20, column 20 is
    // outside.
    EXPECT_THAT(Click(20, 5), IsEmpty());
    world.SetBackground(nullptr);
    EXPECT_THAT(Click(15, 6), IsEmpty());
    // A release is reported even where no viewport answers, and the point then stays in the
    // router's own coordinates, 15, 6.
    EXPECT_THAT(Click(15, 6, MessageKind::LeftButtonUp), ElementsAre(kSceneRelease));
    EXPECT_EQ(mouse.hit, LumoHit::Nothing);
    EXPECT_EQ(mouse.viewport, nullptr);
    EXPECT_EQ(mouse.viewPoint, (LumoPoint{15, 6}));
}

// The control sends these as messages to its subscriber, so they appear in heard beside the
// scene's own.
constexpr LumoMessage kPressed = 1, kClicked = 2, kEdited = 3;

class ControlTest : public MouseTest {
protected:
    ControlTest() {
        font.SetFont(Picture({"g.", "gg"}), 2, 2);
        // All 256 characters map to the one glyph, so each is 2 pixels wide and text widths are
        // easy to work out.
        font.SetCharMap(std::array<uint8_t, 256>{});
        control.AddSubscriber(this);
        control.SetSize(10, 10);
        control.SetSettings(settings);
    }

    std::string Type(std::string_view text) {
        // A key press comes as two messages. A backspace also arrives as a character, which must
        // add nothing to the text.
        for (const char character : text) {
            Send({.kind = MessageKind::KeyDown,
                  .key = character == '\b' ? platform::Key::Backspace : platform::Key::Other});
            Send({.kind = MessageKind::Character, .character = character});
        }
        return control.GetText();
    }

    void PassAfter(uint32_t milliseconds) {
        platform::Wait(milliseconds);
        control.SpendTime();
    }

    LumoBitmapFont font;
    LumoControlSettings settings{.pressCommand = kPressed, .clickCommand = kClicked, .editDoneCommand = kEdited};
    LumoControlElement& control = AddTo<LumoControlElement>(world, {});
};

TEST_F(ControlTest, APressBeginsTheEditingAndManyThingsEndIt) {
    // Hiding the control has to stay last because nothing shows it again. It also takes effect
    // only when time is next spent, hence the wait of 0.
    const std::function<void()> endings[] = {
        [&] { Click(5, 5); },
        [&] { Click(30, 5); },
        [&] { Send({.kind = MessageKind::KeyDown, .key = platform::Key::Return}); },
        [&] { AddTo<LumoControlElement>(world, {}).SetFocus(); },
        [&] { control.SetHidden(true), PassAfter(0); },
    };
    for (const auto& end : endings) {
        // The right button does not begin editing. This click also empties the list, so what is
        // found after the ending comes from the left press and the ending itself.
        EXPECT_THAT(Click(5, 5, MessageKind::RightButtonDown), ElementsAre(kScenePress));
        EXPECT_FALSE(control.HasFocus());
        EXPECT_THAT(Click(5, 5), ElementsAre(kScenePress));
        EXPECT_EQ(mouse.hit, LumoHit::ElementWithoutCanvas);
        EXPECT_EQ(events.GetFocus(), &control);
        end();
        EXPECT_THAT(heard, testing::Contains(kEdited).Times(1));
        EXPECT_NE(events.GetFocus(), &control);
    }

    control.SetFocus();
    // The control still has the focus when it dies. The next click must not reach it, so no edited
    // command is heard.
    delete &control;
    EXPECT_THAT(Click(30, 5), ElementsAre(kScenePress));
}

TEST_F(ControlTest, ADoubleClickIsTwoPressesWithin800Milliseconds) {
    settings.doubleClick = settings.pressSendsCommand = true;
    control.SetSettings(settings);
    // A lone press sends the click command, and the second press of a pair sends the press
    // command. The press after 801 milliseconds comes too late and starts a new pair, which the
    // one after exactly 800 completes. The control's command precedes the scene's message.
    for (const auto& [wait, command] : {std::pair{0, kClicked}, {801, kClicked}, {800, kPressed}}) {
        platform::Wait(wait);
        EXPECT_THAT(Click(5, 5), ElementsAre(command, kScenePress));
    }
    EXPECT_FALSE(control.HasFocus());
}

TEST_F(ControlTest, AFocusDelayRunsFromTheFirstPressUnlessOneElsewhereCancelsIt) {
    settings.focusDelay = 300;
    control.SetSettings(settings);
    Click(5, 5);
    // The press elsewhere calls off the first delay, so the 300 milliseconds that follow bring no
    // focus. Of the next two presses the earlier one counts: 299 and 1 complete its delay,
    // although the later press is just 1 old.
    Click(30, 5);
    PassAfter(300);
    Click(5, 5);
    PassAfter(299);
    Click(5, 5);
    EXPECT_FALSE(control.HasFocus());
    PassAfter(1);
    EXPECT_TRUE(control.HasFocus());
}

TEST_F(ControlTest, EachModeTakesItsOwnCharacters) {
    const std::tuple<LumoInputMode, std::string, std::string> cases[] = {
        {LumoInputMode::Integer, "\b-1-2.a", "-12"},
        {LumoInputMode::Decimal, "1-.2.3", "1.23"},
        {LumoInputMode::Name, "Az 9-\x87\x88\x8C\x9F\xA0", "Az 9\x88\x9F"},
        {LumoInputMode::Anything, "a?!\b", "a?"}};
    control.SetFocus();
    for (const auto& [mode, typed, expected] : cases) {
        control.SetSettings({.inputMode = mode});
        control.SetText("");
        EXPECT_EQ(Type(typed), expected);
    }
}

TEST_F(ControlTest, TheTextMustFitAndTheWidthMayFollowIt) {
    control.SetFocus();
    control.SetSettings({.font = &font, .autoWidth = false});
    // Margins take 6 of the 10 pixels, which leaves 4, or two characters.
    EXPECT_EQ(Type("abc"), "ab");
    control.SetSettings({.font = &font});
    Type("c");
    // Three characters take 6 pixels, and the margins and caret add 11. Growth ends at a width of
    // 300, where 294 pixels hold 147 characters.
    EXPECT_EQ(control.GetSize(), (LumoSize{17, 10}));
    EXPECT_EQ(Type(std::string(200, 'x')).size(), 294 / 2);
    EXPECT_EQ(control.GetSize().width, 300);
}

TEST_F(ControlTest, TheCaretBlinksEvery600MillisecondsAndShowsAfterAKey) {
    control.SetFocus();
    std::string log;
    const auto watch = [&](std::initializer_list<uint32_t> waits) {
        for (const uint32_t wait : waits) PassAfter(wait), log += control.IsCaretVisible() ? '|' : '-';
    };
    // The first wait shows the caret and starts the count. It then goes after 599 + 1 and returns
    // after another 599 + 1.
    watch({1000, 599, 1, 599, 1, 600, 300});
    // The key comes 300 milliseconds into a dark phase, yet the caret shows for a full 600 from
    // here.
    Type("a");
    watch({599, 1});
    EXPECT_EQ(log, "||--|--|-");
}

TEST_F(ControlTest, ShowsItsFrameAndCaretOnlyWhileEditing) {
    ShowIn(11, 6);
    control.SetSettings({.font = &font,
                         .colors = {Ink('H'), Ink('s'), Ink('f')},
                         .caretColor = Ink('c'),
                         .margin = 2,
                         .caretWidth = 3});
    // With automatic width the 0 does not last: 2 for the glyph, 2 for each margin and 3 for the
    // caret make the 9 columns seen below.
    control.SetSize(0, 6);
    control.SetText("a");
    EXPECT_EQ(Frame(), (Art{"-----------", "-----------", "--g--------", "--gg-------", "-----------", "-----------"}));
    control.SetFocus();
    EXPECT_EQ(Frame(), (Art{"ssssssssH--", "sffffHHsH--", "sfgffHcsH--", "sfggfHcsH--", "sffffsssH--", "HHHHHHHHH--"}));

    viewport.SetOrigin(-2, 0, 0);
    // Moving the view by -2 puts the control in columns 2 to 10, so both points lie right at an
    // edge.
    EXPECT_TRUE(control.ContainsScreenPoint({10, 5}));
    EXPECT_FALSE(control.ContainsScreenPoint({1, 5}));
}

}  // namespace
