/*
 * Checks how window messages become the engine's input events, and who hears them. A test queues
 * messages through platform::user and then pumps, which lets the manager translate them; mouse and
 * key events reach the focus or the application. Receivers of the raw window messages hear only
 * some kinds, such as a change of activation, and can stop the manager from acting on one. The
 * tests take what has been recorded before they go on, so that each check sees only new events.
 */
#include "engine/window/LumoWinEventManager.h"

#include "engine/graphics/screen/LumoDirectXFlags.h"
#include "engine/window/WindowedApplication.h"

namespace {

namespace user = platform::user;
using platform::Key;
using platform::MessageKind;
using testing::ElementsAre;
using testing::IsEmpty;
using Input = WindowedApplication::Input;
using enum LumoEventKind;

class LumoWinEventManagerTest : public testing::Test {
protected:
    LumoWinEventManagerTest() {
        raw_.onMessage = [this](LumoMessage, void* message) {
            rawKinds_.push_back(static_cast<LumoRawWindowMessage*>(message)->kind);
        };
    }

    // Must stay before manager_, which is a reference into it and is set up in the order of
    // declaration.
    WindowedApplication application_;
    LumoWinEventManager& manager_ = application_.GetEventManager();
    MessageRecorder raw_{LumoWindowMessageNotifier()};
    std::vector<MessageKind> rawKinds_;
};

TEST_F(LumoWinEventManagerTest, ClicksKeepTheirPlaceAndModifiersAndComeOneAPass) {
    user::Click({10, 20});
    user::PressKey(Key::Alt);
    user::PressKey(Key::Control);
    // Takes away the messages of the two keys but leaves the keys held. The second click then has
    // modifiers, with no key events in between.
    platform::DropMessages(MessageKind::KeyDown, MessageKind::Character);
    user::Click({700, 40}, platform::MouseButton::Right);

    // A single pass handles one event, though four are waiting. Pump fetches the rest.
    LumoPeriodical::RunAll();
    EXPECT_EQ(application_.input.size(), 1u);
    application_.Pump();
    // The first click keeps its modifiers of 0 although both keys are down by the time it is read.
    // The second lies at 700, outside the picture, and is clamped to 639.
    EXPECT_THAT(application_.input, ElementsAre(Input{kMouseDown, {LeftButtonDown, 0, {}, 0, 10, 20}},
                                                Input{kMouseUp, {LeftButtonUp, 0, {}, 0, 10, 20}},
                                                Input{kMouseDown, {RightButtonDown, 14, {}, 0, 639, 40}},
                                                Input{kMouseUp, {RightButtonUp, 14, {}, 0, 639, 40}}));
    EXPECT_EQ(application_.TakeTargeted(), std::vector<LumoMessage>(4, kWindowEvent));
    EXPECT_THAT(rawKinds_, IsEmpty());
}

TEST_F(LumoWinEventManagerTest, AKeyIsHeardGoingDownTypingAndComingUp) {
    struct Case {
        Key key;
        int code;
        char typed;
    };
    const Case cases[] = {{Key::Escape, 1, 27}, {Key::Backspace, 2, 0}, {Key::Return, 3, 13}, {Key::Delete, 4, 0},
                          {Key::Left, 6, 0},    {Key::Right, 7, 0},     {Key::Up, 8, 0},      {Key::Down, 9, 0},
                          {Key::Tab, 10, 9},    {Key::Other, 0, 'a'}};
    for (const Case& test : cases) {
        user::PressKey(test.key);
        // Only the ordinary key has its character typed by the test. For the special keys,
        // pressing them is enough.
        if (test.key == Key::Other) user::TypeCharacter(test.typed);
        user::ReleaseKey(test.key);
        application_.Pump();

        const auto special = static_cast<LumoSpecialKey>(test.code);
        std::vector<Input> expected{{kKeyDown, {KeyDown, 0, special}}, {kKeyUp, {KeyUp, 0, special}}};
        // A character comes as a second kKeyDown, without a special key, between going down and
        // coming up. Escape thus gives three events, and Left only two.
        if (test.typed) expected.insert(expected.begin() + 1, {kKeyDown, {KeyDown, 0, {}, test.typed}});
        EXPECT_EQ(std::exchange(application_.input, {}), expected);
    }
    // Backspace does send a character, but the manager makes no event of it and passes the raw
    // message on.
    EXPECT_THAT(rawKinds_, ElementsAre(MessageKind::Character)) << "that of Backspace";
}

TEST_F(LumoWinEventManagerTest, TheFocusTakesTheKeysUntilALeftPress) {
    auto control = std::make_unique<MessageRecorder>();
    manager_.SetFocus(control.get());
    // A right press leaves the focus alone, so the key that follows goes to the control, while the
    // mouse events go to the application.
    user::Click({}, platform::MouseButton::Right);
    user::PressKey(Key::Left);
    application_.Pump();
    EXPECT_THAT(control->Take(), ElementsAre(kKeyDown));
    EXPECT_THAT(application_.inputRecorder.Take(), ElementsAre(kMouseDown, kMouseUp));

    const auto clickAnd = [&](const std::function<void()>& action) {
        manager_.SetFocus(control.get());
        application_.inputRecorder.onMessage = [&](LumoMessage message, void*) {
            if (message == kMouseDown) action();
        };
        user::Click({});
        application_.Pump();
    };
    // Taking the focus again during the press counts as keeping it, so the control hears no
    // kFocusLost.
    clickAnd([&] { manager_.SetFocus(control.get()); });
    EXPECT_THAT(control->Take(), IsEmpty());
    // Checks the order: while the press is being handled the control has heard nothing, and
    // kFocusLost comes only afterwards.
    clickAnd([&] { EXPECT_THAT(control->Take(), IsEmpty()); });
    EXPECT_THAT(control->Take(), ElementsAre(kFocusLost));
    EXPECT_EQ(manager_.GetFocus(), nullptr);

    // Destroyed by the very press, or while it has the focus, it hears nothing more.
    clickAnd([&] { control.reset(); });
    // The recorder is a temporary and is destroyed at the end of this statement, so the manager
    // has to forget a focus that goes away.
    manager_.SetFocus(std::make_unique<MessageRecorder>().get());
    EXPECT_EQ(manager_.GetFocus(), nullptr);
}

TEST_F(LumoWinEventManagerTest, InTheBackgroundPrioritiesDropAndDirectDrawDoesNotPaint) {
    LumoSetThreadPriority(LumoPriority::Raised);
    user::Activate(false);
    application_.display->GetWindow().Invalidate(false);
    application_.Pump();
    EXPECT_TRUE(LumoAppInactive);
    EXPECT_EQ(LumoGetThreadPriority(), LumoPriority::Normal);
    // Without DirectDraw, an invalidated window still sends its event in the background.
    EXPECT_THAT(application_.TakeTargeted(), ElementsAre(kWindowEvent));

    LumoAddDirectXFlags(kLumoDirectDraw);
    application_.display->GetWindow().Invalidate(false);
    application_.Pump();
    EXPECT_THAT(application_.TakeTargeted(), IsEmpty());
    EXPECT_THAT(rawKinds_, ElementsAre(MessageKind::ActivateApp));

    // Coming back restores the raised priority of the thread. One window event arrives too,
    // without another Invalidate.
    user::Activate(true);
    application_.Pump();
    EXPECT_FALSE(LumoAppInactive);
    EXPECT_EQ(LumoGetThreadPriority(), LumoPriority::Raised);
    EXPECT_EQ(LumoGetProcessPriority(), LumoPriority::Normal);
    EXPECT_THAT(application_.TakeTargeted(), ElementsAre(kWindowEvent));
}

TEST_F(LumoWinEventManagerTest, ClosingQuitsAtTheEndOfThePassUnlessAReceiverStopsIt) {
    // A receiver stops a message by clearing its kind. The manager then finds no request to close,
    // and the application goes on.
    raw_.onMessage = [](LumoMessage, void* message) { static_cast<LumoRawWindowMessage*>(message)->kind = {}; };
    user::CloseWindow();
    application_.Pump();
    EXPECT_FALSE(application_.IsQuitting());

    struct Counter : LumoPeriodical {
        Due SpendTime() override {
            ++turns;
            return Due::Never();
        }
        int turns = 0;
    } counter;
    raw_.onMessage = nullptr;
    user::CloseWindow();
    // The request is already waiting when Run starts, yet the counter still gets its turns,
    // because quitting waits for the end of the pass.
    application_.Run();
    EXPECT_THAT(application_.TakeTargeted(), ElementsAre(kQuitRequested));
    EXPECT_EQ(counter.turns, 2);
    // The application is quitting already, so this call gives nobody a turn.
    application_.Run();
    EXPECT_EQ(counter.turns, 2);
}

}  // namespace
