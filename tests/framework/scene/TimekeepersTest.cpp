// Everything that keeps time is served at its tick by the loop alone, which sleeps until then.

#include "engine/scene/LumoControlElement.h"
#include "framework/FrameworkFixture.h"
#include "framework/anim/Qx2DAnim.h"
#include "framework/anim/QxMovie.h"
#include "framework/anim/TestAnims.h"
#include "platform/display/Input.h"
#include "sample/writers/MovieEncoder.h"
#include "sample/writers/ScriptAssembler.h"
#include "sample/writers/WaveWriter.h"
#include "support/Files.h"
#include "support/Probe.h"

namespace {

class TimekeepersTest;

struct Timekeeper {
    const char* name;
    /// Sets it going at the start tick.
    void (*start)(TimekeepersTest& test);
    bool (*served)(TimekeepersTest& test);
    uint32_t tick;

    friend void PrintTo(const Timekeeper& keeper, std::ostream* out) { *out << keeper.name; }
};

/// A yard at rest, with an anim whose first image lasts 100 ms, two sounds of 200 ms, a script that sends a command
/// after 120 ms, and a movie of twenty frames a second.
class TimekeepersTest : public FrameworkTest, public testing::WithParamInterface<Timekeeper> {
public:
    using FrameworkTest::App;
    using FrameworkTest::IndexAt;
    using FrameworkTest::Scene;

    TimekeepersTest() {
        SceneFile("yard")
            .AddPictureAnim("gate", Playing({{.image = 1}, {.image = 2}}), Cards({30, 90}))
            .AddSound("a", sample::WriteTone({}, 200, 200))
            .AddSound("b", sample::WriteTone({}, 400, 200))
            .AddScript("main", sample::ScriptAssembler().Wait(120).SendCommand("b"))
            .Save("hd/yard.lmr");
        SceneFile("stable").Save("hd/stable.lmr");
        sample::MovieSource movie{.width = 8, .height = 4, .frameMicroseconds = 50'000};
        for (const uint8_t index : {30, 90}) movie.frames.push_back(sample::Picture(8, 4, index).pixels);
        WriteFile("cd/smk/clip.smk", sample::EncodeMovie(movie));
    }

    Probe& AddProbe() {
        auto* probe = new Probe;
        probe->LinkToWorld(Scene());
        return *probe;
    }

    LumoControlElement& AddControl(uint32_t focusDelay) {
        auto* control = new LumoControlElement;
        control->SetSettings({.focusDelay = focusDelay, .frameOnlyWhileEditing = false, .autoWidth = false});
        control->SetSize(40, 20);
        control->LinkToWorld(Scene());
        return *control;
    }

    bool Heard(std::string_view event) { return !events_.Take(event).empty(); }
    void On(std::string event, std::function<void()> action) { events_.On(std::move(event), std::move(action)); }

    Probe* probe_ = nullptr;
    LumoControlElement* control_ = nullptr;
    std::unique_ptr<QxMovie> movie_;
};

const Timekeeper kTimekeepers[] = {
    {"FixedFrame",
     [](TimekeepersTest& t) {
         t.probe_ = &t.AddProbe();
         t.Scene().SetFrameTime(40);
         t.Scene().SetTimingMode(LumoTimingMode::Fixed);
     },
     [](TimekeepersTest& t) { return t.probe_->frames > 0; }, 40},
    {"EveryTurnFrame",
     [](TimekeepersTest& t) {
         t.probe_ = &t.AddProbe();
         t.Scene().SetTimingMode(LumoTimingMode::EveryTurn);
     },
     [](TimekeepersTest& t) { return t.probe_->frames > 0; }, 0},
    {"MeasuredFramesOfAMovingElement",
     [](TimekeepersTest& t) { (t.probe_ = &t.AddProbe())->SetSpeedPerSecond(10, 0, 0); },
     [](TimekeepersTest& t) { return t.probe_->frames == 3; }, 3},
    // Its time starts with its first frame, a millisecond after the world's last.
    {"MeasuredFrameOfAnAnim", [](TimekeepersTest&) { QxNode::CreateAnim("gate"); },
     [](TimekeepersTest& t) { return t.IndexAt(10, 10) == 90; }, 101},
    {"MovieFrame",
     [](TimekeepersTest& t) {
         t.movie_ = std::make_unique<QxMovie>(t.Scene());
         t.movie_->Open("smk\\clip.smk");
         t.movie_->LinkToWorldAndInvalidate(t.Scene());
         t.movie_->SetHeld(false);
     },
     [](TimekeepersTest& t) { return t.IndexAt(1, 1) == 90; }, 51},
    {"ScriptTimer", [](TimekeepersTest& t) { t.Scene().StartScript("main"); },
     [](TimekeepersTest& t) { return t.Heard("ScriptCommand main b"); }, 120},
    {"Caret",
     [](TimekeepersTest& t) {
         t.control_ = &t.AddControl(0);
         t.control_->SetFocus();
     },
     [](TimekeepersTest& t) { return !t.control_->IsCaretVisible(); }, 600},
    {"FocusDelay",
     [](TimekeepersTest& t) {
         t.control_ = &t.AddControl(300);
         platform::user::Click({5, 5});
     },
     [](TimekeepersTest& t) { return t.control_->HasFocus(); }, 300},
    {"SceneSwitch", [](TimekeepersTest& t) { t.App().GoToNode("stable", 0); },
     [](TimekeepersTest& t) { return t.Heard("Created stable"); }, 0},
    // The end is told in the application's turn, which asks for the switch.
    {"SceneSwitchAtASoundsEnd",
     [](TimekeepersTest& t) {
         t.On("SoundEnded a 1", [&t] { t.App().GoToNode("stable", 0); });
         t.App().PlaySound("a");
     },
     [](TimekeepersTest& t) { return t.Heard("Created stable"); }, 201},
    // The mixer finds a voice done in the millisecond after its last frame.
    {"SoundEnd", [](TimekeepersTest& t) { t.App().PlaySound("a"); },
     [](TimekeepersTest& t) { return t.Heard("SoundEnded a 1"); }, 201},
    {"QueuedSound",
     [](TimekeepersTest& t) {
         t.App().PlaySound("a", {.channel = 4});
         t.App().PlaySound("b", {.channel = 4, .queue = true});
     },
     [](TimekeepersTest& t) { return t.App().SoundStatus("b"); }, 201},
};

TEST_P(TimekeepersTest, AreServedAtTheirTickByTheLoopAlone) {
    Enter();
    // Its last pass gives the world a frame at the start tick, so a frame in measured timing comes a millisecond later.
    RunFor(1000);
    const uint32_t start = platform::Ticks();
    GetParam().start(*this);
    int passes = 0;
    while (!GetParam().served(*this) && platform::TicksSince(start) <= 1000 && passes < 1000) {
        RunPass();
        ++passes;
    }
    EXPECT_EQ(platform::TicksSince(start), GetParam().tick);
    // Each wait goes to the next moment that is due, and lasts 100 ms at most; the loop does not spin.
    EXPECT_LE(passes, static_cast<int>(GetParam().tick / 100 + 6));
}

INSTANTIATE_TEST_SUITE_P(, TimekeepersTest, testing::ValuesIn(kTimekeepers), testing::PrintToStringParamName());

}  // namespace
