/*
 * Scripts built with ScriptAssembler run in a scene, and their effects are read from the event
 * log, from pixel indices, from recorded sound and from the log file. A test adds its resources to
 * file_, then Start appends "main", saves the file, enters the yard and starts the script. The
 * first slice, up to the first wait that holds, runs inside that call, so much is decided by the
 * time Start returns. Later slices need turns of the loop, which RunFor and RunPass give.
 */
#include "framework/script/QxScript.h"

#include "framework/FrameworkFixture.h"
#include "framework/anim/Qx2DAnim.h"
#include "framework/anim/TestAnims.h"
#include "framework/data/QxResourceTypes.h"
#include "sample/writers/WaveWriter.h"
#include "support/Allocations.h"
#include "support/Listen.h"

namespace {

using Script = sample::ScriptAssembler;
using sample::Frames;
using sample::Then;
using sample::ValueOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Scripts : public FrameworkTest {
protected:
    // Sequence 0 loops over cards 1 and 2, sequence 1 plays them once, and sequence 2 holds card 3
    // for 500 ms and stops. The cards have the indices 30, 90 and 150, so one pixel tells which
    // frame is shown.
    Scripts() {
        const sample::Anim horse{
            .defaultDepth = 5,
            .sequences = {{.loops = true, .frames = Frames(1, 2)},
                          {.frames = Frames(1, 2)},
                          {.frames = {{.image = 3, .duration = 500}, {.events = {.stop = true}}}}}};
        file_.AddPictureAnim("horse", horse, Cards({30, 90, 150}));
        file_.AddSound("neigh", sample::WriteTone({}, 440, 300)).AddSound("snort", sample::WriteTone({}, 880, 300));
    }

    /// Enters the yard and starts the script, as "main".
    void Start(const Script& script) {
        // The file has to be complete before Enter, so whatever else a test needs goes into file_
        // before it calls Start.
        file_.AddScript("main", script).Save("hd/yard.lmr");
        ASSERT_TRUE(Enter().StartScript("main"));
    }

    /// Whether the script ends in that many milliseconds, give or take the slack.
    testing::AssertionResult EndsIn(uint32_t milliseconds, uint32_t slack = 3) {
        // EndsIn(200) runs 197 ms, after which the script must still be running, and 6 more, after
        // which it must be over. The subtraction is unsigned, so the slack may not exceed the
        // milliseconds.
        RunFor(milliseconds - slack);
        if (!QxNode::IsScriptRunning("main")) return testing::AssertionFailure() << "it ended too soon";
        RunFor(2 * slack);
        if (QxNode::IsScriptRunning("main")) return testing::AssertionFailure() << "it still runs";
        return testing::AssertionSuccess();
    }

    sample::DataFileWriter file_ = SceneFile("yard");
};

// Starting "MAIN" is announced a second time but does not send "a" again: names ignore case, and a
// running script is not restarted. The 7 is set during the first wait and read by the second
// slice.
TEST_F(Scripts, RunOnceToEachWaitAndCountTheirSteps) {
    Start(Script().SendCommand("a").Wait(100).SendCommand("b").SendNumber(ValueOf{"n"}).Wait(100));
    Scene().StartScript("MAIN");
    EXPECT_TRUE(QxNode::SetScriptNumber("main", "n", 7));
    EXPECT_TRUE(EndsIn(200));
    EXPECT_THAT(events_.Take(), ElementsAre("ScriptStarting main", "ScriptCommand main a 1", "ScriptStarting main",
                                            "ScriptCommand main b 2", "ScriptNumber main 7", "ScriptEnded main"));
}

TEST_F(Scripts, ThatAreMissingOrRefusedAreNotLoaded) {
    file_.Add(kQxScriptType, "older", Hex("04000000 08000000 00000000")).Add(kQxScriptType, "empty", {});
    Start(Script());
    for (const char* name : {"missing", "older", "empty"}) EXPECT_FALSE(Scene().StartScript(name)) << name;
    EXPECT_THAT(events_.Take(), ElementsAre("ScriptStarting main", "ScriptEnded main"));
}

TEST_F(Scripts, ATimerStandsStillWhileTheSceneIsPaused) {
    Start(Script().Wait(1000));
    RunFor(400);
    Scene().SetPaused(true);
    RunFor(900);
    Scene().SetPaused(false);
    // The 900 ms of the pause do not count: 400 of the 1000 were used before it, which leaves 600.
    EXPECT_TRUE(EndsIn(600));
}

TEST_F(Scripts, OneThatIsStartedWhilePausedRunsAfterTheResume) {
    file_.AddScript("late", Script().SendNumber(1));
    Start(Script());
    Scene().LoadScript("late");
    Scene().SetPaused(true);
    Scene().RunScript("late");
    RunFor(10);
    // Taking with a filter empties the whole log, so the events of "main" do not turn up in the
    // last Take.
    EXPECT_THAT(events_.Take("ScriptNumber"), IsEmpty());
    Scene().SetPaused(false);
    RunPass();
    EXPECT_THAT(events_.Take(), ElementsAre("ScriptNumber late 1", "ScriptEnded late"));
}

// "other" would send its 2 after 50 ms, but its timer stands still while "main" keeps the scene
// paused for 200 ms, so the 1 comes first. The neigh is held too and is heard after the resume.
TEST_F(Scripts, OnlyTheOneThatPausesTheSceneRunsOn) {
    file_.AddScript("other", Script().Wait(50).SendNumber(2));
    Start(Script()
              .StartScript("other")
              .PlaySound("neigh")
              .Emit(QxOpcode::PauseScene, {1})
              .Wait(200)
              .SendNumber(1)
              .Emit(QxOpcode::PauseScene, {0}));
    EXPECT_EQ(Listen(100).LeftPeak(), 0);
    EXPECT_TRUE(EndsIn(100));
    EXPECT_GT(Listen(100).LeftPeak(), 0.1);
    // Listen lets time pass without a turn of the loop, so "other", though due, needs this pass to
    // send its number.
    RunPass();
    EXPECT_THAT(events_.Take("ScriptNumber"), ElementsAre("ScriptNumber main 1", "ScriptNumber other 2"));
}

TEST_F(Scripts, ShowPlaceCopyHideAndReleaseAnims) {
    Start(Script()
              .ShowAnimAt("horse", 2, 100, 50)
              .Emit(QxOpcode::CopyAnim, {"horse", "foal", 200, 50, 9})
              .Wait(100)
              .Emit(QxOpcode::PositionAnim, {"horse", 300, 50, -1})
              .Emit(QxOpcode::MoveAnim, {"horse", 10, 20, -1})
              .Emit(QxOpcode::MoveAnim, {"foal", 0, 0, 2})
              .HideAnim("foal")
              .Wait(100)
              .ShowAnim("foal", 1)
              .Emit(QxOpcode::ReleaseAnim, {"horse"}));
    RunFor(90);
    EXPECT_THAT((std::array{IndexAt(110, 60), IndexAt(210, 60)}), ElementsAre(150, 30));
    RunFor(100);
    // The horse was placed at (300, 50) and moved by (10, 20) to (310, 70), so the last point lies
    // 19 and 11 pixels into it.
    EXPECT_THAT((std::array{IndexAt(110, 60), IndexAt(210, 60), IndexAt(329, 81)}),
                ElementsAre(kBackgroundIndex, kBackgroundIndex, 150));
    // A depth of -1 leaves the depth as it is, so the horse keeps its default 5, while the foal's
    // 2 is added to its 9.
    EXPECT_EQ(QxNode::FindAnim("horse")->GetZ(), 5);
    EXPECT_EQ(QxNode::FindAnim("foal")->GetZ(), 11);
    RunFor(190);
    EXPECT_THAT((std::array{IndexAt(210, 60), IndexAt(329, 81)}), ElementsAre(90, kBackgroundIndex));
    EXPECT_EQ(QxNode::FindAnim("horse"), nullptr);
}

TEST_F(Scripts, WaitForTheVeryAnimAndSequence) {
    Start(Script().ShowAnim("horse", 2, Then::Wait));
    Qx2DAnim& horse = *QxNode::FindAnim("horse");
    Qx2DAnim namesake(&App(), "horse");
    // Neither report may end the wait: the first has the right anim but the wrong sequence, the
    // second the right name and sequence but another object.
    Scene().AnimStopped(horse, 1);
    Scene().AnimStopped(namesake, 2);
    EXPECT_TRUE(EndsIn(540, 45));
}

// No wait here has anything that could end it, so the script must pass them all and finish inside
// Start. The horse has no sequence 9 but is still created and visible.
TEST_F(Scripts, GoOnWhenThereIsNothingToShowOrWaitFor) {
    Start(Script()
              .ShowAnim("ghost", 0, Then::Wait)
              .Emit(QxOpcode::CopyAnim, {"ghost", "twin", 0, 0, 0})
              .Emit(QxOpcode::MoveAnim, {"ghost", 1, 1, 1})
              .HideAnim("ghost")
              .ShowAnim("horse", 9, Then::Wait)
              .PlaySound("ghost", Then::Wait)
              .Emit(QxOpcode::WaitForSound, {"neigh"})
              .Emit(QxOpcode::StopChannel, {99})
              .StartScript("ghost", Then::Wait));
    EXPECT_FALSE(QxNode::IsScriptRunning("main"));
    EXPECT_TRUE(QxNode::FindAnim("horse")->IsVisible());
    for (const char* error : {"create anim ghost\n", "copy anim ghost\n", "find anim horse\n"})
        EXPECT_THAT(ReadLog(), HasSubstr(std::string("Script error: can't ") + error));
}

// The snort queues behind the neigh on channel 3, and the script goes on only after it: 300 + 300
// + 10 ms make 610, of which 500 have passed when EndsIn(110, 10) is called. A 1 in the log marks
// a sound that played out, a 0 one that was stopped.
TEST_F(Scripts, PlayStopAndWaitForSounds) {
    Start(Script()
              .PlaySound("neigh", Then::GoOn, 3)
              .Emit(QxOpcode::PlaySound, {1, "snort", 3, 127, /*queue*/ 1, 0})
              .PlaySound("neigh", Then::GoOn, 4)
              .Emit(QxOpcode::StopChannel, {4})
              .Wait(10)
              .PlaySound("snort")
              .Emit(QxOpcode::StopSound, {"snort"})
              .PlaySound("neigh")
              .Emit(QxOpcode::StopAllSounds));
    EXPECT_NEAR(Listen(100).Pitch(), 440, 5);
    RunFor(300);
    EXPECT_NEAR(Listen(100).Pitch(), 880, 5);
    EXPECT_TRUE(EndsIn(110, 10));
    EXPECT_THAT(events_.Take("Sound"), ElementsAre("SoundEnded neigh 1", "SoundEnded snort 1", "SoundEnded neigh 0",
                                                   "SoundEnded snort 0", "SoundEnded neigh 0"));
}

// "short" holds "main" for 100 ms, then "long" does until "killer" stops it 200 ms later, which
// makes 300. A stopped script releases those who wait for it just as one that ends.
TEST_F(Scripts, WaitForOthersToEndOrBeStopped) {
    file_.AddScript("short", Script().Wait(100)).AddScript("long", Script().Wait(9000).SendNumber(9));
    file_.AddScript("killer", Script().Wait(200).Emit(QxOpcode::StopScript, {"LONG"}));
    Start(Script().StartScript("short", Then::Wait).StartScript("killer").StartScript("long", Then::Wait));
    EXPECT_TRUE(EndsIn(300, 5));
    EXPECT_THAT(events_.Take(),
                ElementsAre("ScriptStarting main", "ScriptStarting short", "ScriptEnded short", "ScriptStarting killer",
                            "ScriptStarting long", "ScriptStopped long", "ScriptEnded killer", "ScriptEnded main"));
}

// The stop includes the script that asks for it, yet the slice runs on to its wait: the 1 is sent,
// and the 2 after the wait is not.
TEST_F(Scripts, OneThatStopsThemAllStillCompletesItsSlice) {
    Start(Script().Emit(QxOpcode::StopAllScripts).SendNumber(1).Wait(10).SendNumber(2));
    RunFor(50);
    EXPECT_THAT(events_.Take("ScriptNumber"), ElementsAre("ScriptNumber main 1"));
}

TEST_F(Scripts, AChainOfStartsOfAnyLengthRunsToItsEnd) {
    constexpr int kLength = 1000;
    for (int i = 0; i < kLength; ++i) file_.AddScript(std::to_string(i), Script().StartScript(std::to_string(i + 1)));
    file_.AddScript(std::to_string(kLength), Script().SendNumber(1));
    Start(Script().StartScript("0"));
    EXPECT_THAT(events_.Take("ScriptNumber"), IsEmpty()) << "the chain does not nest without bound";
    RunFor(20);
    EXPECT_THAT(events_.Take("ScriptNumber"), ElementsAre("ScriptNumber 1000 1"));
}

TEST_F(Scripts, ASliceAllocatesNothing) {
    // A std::string made from this name does not fit into the string's own small buffer, so a copy
    // would show up as an allocation.
    const char* name = "a name too long for a string";
    Start(Script()
              .Emit(QxOpcode::CopyAnim, {"horse", name, 0, 0, 0})
              .Label("again")
              .Wait(10)
              .Emit(QxOpcode::MoveAnim, {name, 1, 1, 1})
              .WaitForAnim(name, 0)
              .Jump("again"));
    Qx2DAnim& anim = *QxNode::FindAnim(name);
    // One lap leads from Wait back to Wait: the first step moves the anim and halts at
    // WaitForAnim, AnimStopped releases it, and the second step takes the jump. Broadcasting by
    // hand keeps the rest of the loop out of the count.
    const auto lap = [&] {
        QxScriptEvent event{.scene = &Scene()};
        platform::Wait(10);
        QxScriptDispatcher->Broadcast(kScriptStep, &event);
        // The qualified name bypasses virtual dispatch, so an override in the scene's class cannot
        // add allocations of its own.
        Scene().QxNode::AnimStopped(anim, 0);
        QxScriptDispatcher->Broadcast(kScriptStep, &event);
    };
    lap();
    EXPECT_EQ(AllocationsOf(lap), 0U);
    // Each lap adds 1 to an x of 0, so 2 proves that the uncounted lap and the counted one both
    // did their work.
    EXPECT_EQ(anim.GetX(), 2);
}

using SceneChangeByScript = FrameworkScreenTest;

// "bound" goes with the yard before its 100 ms are over, while "free" sends its 2 in the stable.
// Only the stable's file has the card, so its pixel proves that "main" went on past GoToNode in
// the new scene.
TEST_P(SceneChangeByScript, GoesOnInTheNewSceneAsDoScriptsThatAreNotBound) {
    SceneFile("yard")
        .AddScript("bound", Script().Wait(100).SendNumber(0))
        .AddScript("free", Script().Emit(QxOpcode::SetSceneBound, {0}).Wait(100).SendNumber(2))
        .AddScript("main", Script().StartScript("bound").StartScript("free").GoToNode("stable").ShowAnim("card"))
        .Save("hd/yard.lmr");
    SceneFile("stable").AddPictureAnim("card", Still(), Cards({30})).Save("hd/stable.lmr");
    Enter().StartScript("main");
    App().GoToNode("Stable");
    RunPass();
    RunFor(200);
    EXPECT_EQ(IndexAt(10, 10), 30);
    EXPECT_THAT(events_.Take("ScriptNumber"), ElementsAre("ScriptNumber free 2"));
}

RUN_ON_EVERY_SCREEN(SceneChangeByScript);

}  // namespace
