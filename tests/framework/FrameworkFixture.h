#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/application/QxApplication.h"
#include "framework/scene/QxNode.h"
#include "platform/drawing/Screen.h"
#include "sample/writers/DataFileWriter.h"
#include "support/Files.h"
#include "support/MainLoop.h"

/// What the application and its scenes were told, a line each: the operation's name, then its arguments, as in
/// "AnimStopped gate 0" or "SoundEnded neigh 1". A hot spot is given as its hit kind and its point in the view.
class EventLog {
public:
    void Add(const std::string& event);

    /// The events since the last call; with a prefix, only those of them that start so.
    std::vector<std::string> Take(std::string_view prefix = {});

    /// Has the action run from inside the callback, each time that this event is added.
    void On(std::string event, std::function<void()> action);

private:
    std::vector<std::string> events_;
    std::vector<std::pair<std::string, std::function<void()>>> actions_;
};

/// Logs every callback and then does what the base does. Its making and its end are "Created yard", "Deleted yard".
class RecordingScene : public QxNode {
public:
    RecordingScene(QxApplication& application, std::string_view name, EventLog& events);
    ~RecordingScene() override;

    void Start() override;
    void Leave(std::string_view nextName) override;
    void QuitRequested() override;
    void HotSpotPressed(const LumoSceneMouse& mouse) override;
    void HotSpotReleased(const LumoSceneMouse& mouse) override;
    void LeftButtonDown(const LumoEvent& event) override;
    void LeftButtonUp(const LumoEvent& event) override;
    void RightButtonDown(const LumoEvent& event) override;
    void RightButtonUp(const LumoEvent& event) override;
    void KeyDown(const LumoEvent& event) override;
    void KeyUp(const LumoEvent& event) override;
    void AnimSequenceSet(Qx2DAnim& anim, int sequence) override;
    void AnimStopped(Qx2DAnim& anim, int sequence) override;
    void AnimCue(Qx2DAnim& anim, int sequence, int frame) override;
    void SoundEnded(std::string_view name, bool playedOut) override;
    void MovieEnded(std::string_view fileName) override;
    void ScriptStarting(std::string_view script) override;
    void ScriptStopped(std::string_view script) override;
    void ScriptEnded(std::string_view script) override;
    void ScriptNumber(std::string_view script, int number) override;
    void ScriptCommand(std::string_view script, std::string_view command, int sliceStep) override;

private:
    EventLog& events_;
};

/// Builds a RecordingScene for any name. Entry n of its string table is "string n", and it has no entry 8. The folder
/// messages name their settings file: "string 3 in /the/file.toml".
class TestApplication : public QxApplication {
public:
    explicit TestApplication(EventLog& events) : events_(events) {}

    std::string GetCompanyName() const override { return "Maker"; }
    std::string GetTitle() const override { return "Game"; }
    std::string GetVersion() const override { return "1.0"; }
    std::string LoadString(QxStringId id) const override;
    std::unique_ptr<QxNode> CreateNewNode(std::string_view name) override;

protected:
    void NodeDeleted() override { events_.Add("NodeDeleted"); }
    void NodeCreating() override { events_.Add("NodeCreating"); }
    void CommandLineNode(std::string_view name) override { events_.Add("CommandLineNode " + std::string(name)); }

private:
    EventLog& events_;
};

struct TestScreen {
    const char* name;
    bool directDraw;
    platform::ScreenMode mode;

    friend void PrintTo(const TestScreen& screen, std::ostream* out) { *out << screen.name; }
};

inline constexpr TestScreen kGdi8{"Gdi8", false, {}};
inline constexpr TestScreen kDirectDraw8{"DirectDraw8", true, {}};
inline constexpr TestScreen kEveryScreen[] = {
    kGdi8,
    {"Gdi16", false, {.format = platform::PixelFormat::Rgb565}},
    {"Gdi32", false, {.format = platform::PixelFormat::Rgb32}},
    kDirectDraw8,
    {"DirectDraw15", true, {.format = platform::PixelFormat::Rgb555}},
    {"DirectDraw16", true, {.format = platform::PixelFormat::Rgb565}},
    {"DirectDraw32", true, {.format = platform::PixelFormat::Rgb32}},
};

/// A real application over an installation in the test's folder, whose HD and CD folders are "hd" and "cd". It runs on
/// DirectDraw at 8 bits with sound, unless the test says otherwise before it starts.
///
///     SceneFile("yard").AddScript("gate", script).Save("hd/yard.lmr");
///     Enter("yard").StartScript("gate");
///     RunFor(100);
///     EXPECT_EQ(IndexAt(10, 10), 37);
class FrameworkTest : public testing::Test {
protected:
    static constexpr uint8_t kBackgroundIndex = 20;

    FrameworkTest();

    /// Makes this the only mode that the machine offers.
    static void UseScreen(const TestScreen& screen);
    static void Set(std::string_view name, const platform::SettingValue& value);

    /// A data file that holds the scene's background, all of one index of `sample::StandardPalette`.
    static sample::DataFileWriter SceneFile(std::string_view name, uint8_t index = kBackgroundIndex);

    /// The application, which the first call makes and starts.
    TestApplication& App();

    /// Ends the application and all else that a process would take along, so that the test can start another.
    void EndProgram();

    /// Switches to a scene without a fade, lets it draw, and forgets the events so far. A scene whose data file is in
    /// neither folder gets a plain one.
    RecordingScene& Enter(std::string_view name = "yard");
    RecordingScene& Scene() { return dynamic_cast<RecordingScene&>(*App().GetCurrentNode()); }

    /// One pass of the main loop, after the wait that the program makes for what the last one answered: until something
    /// is due, 100 ms at most, and none after a change made between passes.
    static void RunPass();
    /// Passes until that much time has passed, the last of them cut short to end there.
    static void RunFor(uint32_t milliseconds);

    /// What the screen shows at a point of the view: as it is, and as the nearest index of `sample::StandardPalette`.
    static platform::Color ColorAt(int x, int y);
    static int IndexAt(int x, int y);

    EventLog events_;
    std::unique_ptr<TestApplication> application_;

private:
    static inline MainLoop loop_;
};

/// Derive a suite from this, and put RUN_ON_EVERY_SCREEN(Suite) behind its TEST_P cases.
class FrameworkScreenTest : public FrameworkTest, public testing::WithParamInterface<TestScreen> {
protected:
    FrameworkScreenTest() { UseScreen(GetParam()); }
};

#define RUN_ON_EVERY_SCREEN(suite) \
    INSTANTIATE_TEST_SUITE_P(On, suite, testing::ValuesIn(kEveryScreen), testing::PrintToStringParamName())
