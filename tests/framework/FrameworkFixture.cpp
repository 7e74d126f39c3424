/*
 * Runs a real application inside a test and writes down what it and its scenes are told. The
 * scenes turn their callbacks into lines of one shared log, which the test then takes and
 * compares. The fixture's constructor lays out folders and settings, App starts the application on
 * first use, and Enter brings a scene onto the screen with an empty log. Screen mode and settings
 * therefore have to be chosen before the first call of App or Enter. Pixels are read back from the
 * screen as colors or palette indices, so that tests look at the result and not at the drawing
 * calls.
 */
#include "framework/FrameworkFixture.h"

#include <sstream>
#include <utility>

#include "engine/core/LumoWindowState.h"
#include "engine/scene/LumoSceneMouse.h"
#include "framework/anim/Qx2DAnim.h"
#include "platform/display/DisplayDriver.h"
#include "platform/system/Clock.h"
#include "platform/system/File.h"
#include "platform/system/ProcessWide.h"

namespace {

// Puts one space before each argument: "AnimCue", "gate", 0 and 1 give "AnimCue gate 0 1". A bool
// comes out as 0 or 1. Enums are cast to int by the callers, since a scoped enum can't be
// streamed.
template <class... Arguments>
std::string Line(std::string_view operation, const Arguments&... arguments) {
    std::ostringstream line;
    line << operation;
    ((line << ' ' << arguments), ...);
    return line.str();
}

// The hit kind takes the place of the operation, so that the text has no leading space: kind 2 at
// (10, 20) gives "2 10 20".
std::string Describe(const LumoSceneMouse& mouse) {
    return Line(std::to_string(static_cast<int>(mouse.hit)), mouse.viewPoint.x, mouse.viewPoint.y);
}

}  // namespace

void EventLog::Add(const std::string& event) {
    events_.push_back(event);
    // Walks a copy, because an action may call On, and growing the vector would invalidate the
    // loop's iterators. An action added that way first runs at the next matching event. The event
    // is stored before this, so an action that calls Take finds it.
    for (const auto& [awaited, action] : decltype(actions_)(actions_))
        if (awaited == event) action();
}

std::vector<std::string> EventLog::Take(std::string_view prefix) {
    // Events without the prefix are lost, not kept for a later call. An empty prefix matches
    // everything.
    std::erase_if(events_, [&](const std::string& event) { return !event.starts_with(prefix); });
    return std::exchange(events_, {});
}

void EventLog::On(std::string event, std::function<void()> action) {
    actions_.emplace_back(std::move(event), std::move(action));
}

RecordingScene::RecordingScene(QxApplication& application, std::string_view name, EventLog& events)
    : QxNode(application, name), events_(events) {
    events_.Add(Line("Created", name));
}

// The log is held by reference and written to here, so it has to outlive the scene. FrameworkTest
// declares its log before the application for that reason to hold.
RecordingScene::~RecordingScene() { events_.Add(Line("Deleted", GetName())); }

void RecordingScene::Start() {
    // The entry comes before the base's work, as in the other overrides that call the base, so
    // that whatever the base sets off is logged after it.
    events_.Add(Line("Start", GetName()));
    QxNode::Start();
}

void RecordingScene::Leave(std::string_view nextName) { events_.Add(Line("Leave", nextName)); }

void RecordingScene::QuitRequested() { events_.Add("QuitRequested"); }

void RecordingScene::HotSpotPressed(const LumoSceneMouse& mouse) {
    events_.Add(Line("HotSpotPressed", Describe(mouse)));
    QxNode::HotSpotPressed(mouse);
}

void RecordingScene::HotSpotReleased(const LumoSceneMouse& mouse) {
    events_.Add(Line("HotSpotReleased", Describe(mouse)));
}

void RecordingScene::LeftButtonDown(const LumoEvent& event) { events_.Add(Line("LeftButtonDown", event.x, event.y)); }

void RecordingScene::LeftButtonUp(const LumoEvent& event) { events_.Add(Line("LeftButtonUp", event.x, event.y)); }

void RecordingScene::RightButtonDown(const LumoEvent& event) { events_.Add(Line("RightButtonDown", event.x, event.y)); }

void RecordingScene::RightButtonUp(const LumoEvent& event) { events_.Add(Line("RightButtonUp", event.x, event.y)); }

void RecordingScene::KeyDown(const LumoEvent& event) {
    events_.Add(Line("KeyDown", static_cast<int>(event.specialKey)));
}

void RecordingScene::KeyUp(const LumoEvent& event) { events_.Add(Line("KeyUp", static_cast<int>(event.specialKey))); }

void RecordingScene::AnimSequenceSet(Qx2DAnim& anim, int sequence) {
    events_.Add(Line("AnimSequenceSet", anim.GetName(), sequence));
}

void RecordingScene::AnimStopped(Qx2DAnim& anim, int sequence) {
    events_.Add(Line("AnimStopped", anim.GetName(), sequence));
    QxNode::AnimStopped(anim, sequence);
}

void RecordingScene::AnimCue(Qx2DAnim& anim, int sequence, int frame) {
    events_.Add(Line("AnimCue", anim.GetName(), sequence, frame));
}

void RecordingScene::SoundEnded(std::string_view name, bool playedOut) {
    events_.Add(Line("SoundEnded", name, playedOut));
    QxNode::SoundEnded(name, playedOut);
}

void RecordingScene::MovieEnded(std::string_view fileName) {
    events_.Add(Line("MovieEnded", fileName));
    QxNode::MovieEnded(fileName);
}

void RecordingScene::ScriptStarting(std::string_view script) { events_.Add(Line("ScriptStarting", script)); }

void RecordingScene::ScriptStopped(std::string_view script) {
    events_.Add(Line("ScriptStopped", script));
    QxNode::ScriptStopped(script);
}

void RecordingScene::ScriptEnded(std::string_view script) {
    events_.Add(Line("ScriptEnded", script));
    QxNode::ScriptEnded(script);
}

void RecordingScene::ScriptNumber(std::string_view script, int number) {
    events_.Add(Line("ScriptNumber", script, number));
}

void RecordingScene::ScriptCommand(std::string_view script, std::string_view command, int sliceStep) {
    events_.Add(Line("ScriptCommand", script, command, sliceStep));
}

std::string TestApplication::LoadString(QxStringId id) const {
    switch (id) {
        case QxStringId::EngineError: return "";
        case QxStringId::NotInstalled:
        case QxStringId::InsertDisc:
        case QxStringId::NoDataFiles: return Line("string", static_cast<int>(id), "in", kQxSettingsFileMark);
        case QxStringId::UnexpectedErrorUnlogged: return Line("string", static_cast<int>(id), "at", kQxLogFileMark);
        default: return Line("string", static_cast<int>(id));
    }
}

std::unique_ptr<QxNode> TestApplication::CreateNewNode(std::string_view name) {
    return std::make_unique<RecordingScene>(*this, name, events_);
}

FrameworkTest::FrameworkTest() {
    // The loop is static and is shared by all tests of the process, so each test starts with a
    // fresh one.
    loop_ = {};
    LumoWinStoreStartInfo();
    std::filesystem::create_directory("hd");
    std::filesystem::create_directory("cd");
    WriteText("settings.toml", "'HD Path' = 'hd'\n'CD Path' = 'cd'\n");
}

void FrameworkTest::UseScreen(const TestScreen& screen) {
    Set("Use DirectDraw", uint32_t{screen.directDraw});
    platform::DisplayDrivers().front().modes = {platform::DisplayMode::Of(screen.mode)};
    // DirectDraw has a mode to switch away from, as it has on any desktop of today.
    const platform::ScreenMode desktop{1024, 768, platform::PixelFormat::Rgb32};
    // Without DirectDraw the desktop itself takes the tested mode: Gdi16 runs on an Rgb565
    // desktop, while DirectDraw16 starts from the Rgb32 one.
    ASSERT_FALSE(platform::Screen::Get().SetDesktop(screen.directDraw ? desktop : screen.mode));
}

void FrameworkTest::Set(std::string_view name, const platform::SettingValue& value) {
    // Company, title and version have to match what TestApplication returns, or the value lands in
    // a file that the application doesn't read.
    ASSERT_FALSE(platform::Settings(platform::Settings::UserFile("Maker", "Game", "1.0"), {}).Write(name, value).error);
}

sample::DataFileWriter FrameworkTest::SceneFile(std::string_view name, uint8_t index) {
    sample::DataFileWriter file;
    file.AddCanvas(Line(name, "background"), sample::Picture(QxNode::kViewWidth, QxNode::kViewHeight, index));
    return file;
}

TestApplication& FrameworkTest::App() {
    if (!application_) {
        application_ = std::make_unique<TestApplication>(events_);
        // The pointer is set before this runs, so a callback during init that calls App gets this
        // object and doesn't make a second one.
        application_->init();
    }
    return *application_;
}

void FrameworkTest::EndProgram() {
    // The application ends before the platform beneath it is shut down. The events of its end are
    // dropped afterwards, but actions registered with On stay.
    application_.reset();
    platform::ShutDown();
    events_.Take();
    LumoWinStoreStartInfo();
}

RecordingScene& FrameworkTest::Enter(std::string_view name) {
    const std::string file = std::string(name) + ".lmr";
    // Looks in both folders first, so that a file the test has saved is not replaced.
    if (!platform::FileExists("hd/" + file) && !platform::FileExists("cd/" + file)) SceneFile(name).Save("hd/" + file);
    App().GoToNode(name, 0);
    // The scene is looked up only after this pass, when the switch has been made.
    RunPass();
    Scene().draw(true);
    events_.Take();
    return Scene();
}

void FrameworkTest::RunPass() { loop_.RunPass(); }

void FrameworkTest::RunFor(uint32_t milliseconds) { loop_.RunFor(milliseconds); }

platform::Color FrameworkTest::ColorAt(int x, int y) {
    const LumoRect view = QxNode::GetViewRect();
    const platform::Bitmap& pixels = platform::Screen::Get().GetFrameBuffer();
    // At 8 bits the frame buffer holds palette indices, so the color comes from the screen's
    // current palette.
    if (pixels.GetDepth() == 8)
        return platform::Screen::Get().GetPalette()[pixels.GetValue(view.left + x, view.top + y)];
    return platform::DeviceContext::ForScreen().GetPixel({view.left + x, view.top + y}).value();
}

// Takes the nearest entry because 15-bit and 16-bit modes round the colors, which then needn't
// equal those of the palette.
int FrameworkTest::IndexAt(int x, int y) { return platform::FindNearest(sample::StandardPalette(), ColorAt(x, y)); }
