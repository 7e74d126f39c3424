#include "engine/scene/LumoRectElement.h"
#include "engine/scene/LumoTextElement.h"
#include "engine/scene/LumoViewport.h"
#include "framework/FrameworkFixture.h"
#include "framework/anim/Qx2DAnim.h"
#include "framework/scene/QxDebugDisplay.h"
#include "framework/script/QxScriptMessage.h"
#include "platform/display/Desktop.h"
#include "platform/display/Input.h"
#include "platform/display/Presenter.h"
#include "support/Errors.h"

namespace {

using sample::Picture;
using sample::ScriptAssembler;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;

constexpr uint8_t kGateIndex = 100;

/// Hears what the scripts hear, but for the steps.
struct ScriptEar : LumoSubscriber {
    ScriptEar() { QxScriptDispatcher->AddSubscriber(this); }
    void ListenToMessage(LumoMessage message, void*) override {
        if (message != kScriptStep) heard.push_back(message);
    }
    std::vector<LumoMessage> heard;
};

struct EndWatcher : LumoElement {
    explicit EndWatcher(bool& flag) : ended(flag) {}
    ~EndWatcher() override { ended = true; }
    bool& ended;
};

class QxNodeTest : public FrameworkTest {
protected:
    QxNodeTest() {
        const sample::Anim still{.sequences = {{.depth = 7, .frames = {{.duration = 0}}}}};
        SceneFile("yard")
            .AddPictureAnim("gate", still, {Picture(20, 20, kGateIndex)})
            .AddPictureAnim("latch", still, {Picture(4, 4, kGateIndex)})
            .AddScript("slow", ScriptAssembler().Wait(10).SendNumber(sample::ValueOf{"n"}).Wait(5000))
            .AddScript("free", ScriptAssembler().Emit(QxOpcode::SetSceneBound, {0}).Wait(5000))
            .Save("hd/yard.lmr");
    }

    /// A child that goes when the element does.
    static void WatchEnd(LumoElement& element, bool& ended) { (new EndWatcher(ended))->LinkToElement(element); }
};

TEST_F(QxNodeTest, CentresItsViewOnAMultipleOf64) {
    const std::pair<platform::ScreenMode, LumoRect> cases[] = {{{800, 600}, {64, 60, 704, 540}},
                                                               {{1024, 768}, {192, 144, 832, 624}}};
    for (const auto& [mode, view] : cases) {
        for (const bool directDraw : {false, true}) {
            UseScreen({"", directDraw, mode});
            EXPECT_EQ(Enter().GetViewport().GetRect(), view);
            App().Repaint();
            EXPECT_THAT((std::array{IndexAt(-1, 0), IndexAt(0, 0), IndexAt(639, 479), IndexAt(639, 480)}),
                        ElementsAre(0, kBackgroundIndex, kBackgroundIndex, 0));
            EndProgram();
        }
    }
}

TEST_F(QxNodeTest, NeedsAStartedApplication) {
    TestApplication application(events_);
    EXPECT_LUMO_ERROR(Null, QxNode(application, "yard"));
}

TEST_F(QxNodeTest, HearsOfHotSpotsButNotOfTheBackground) {
    UseScreen({"Large", true, {800, 600}});
    Enter();
    QxNode::CreateAnim("gate");
    LumoRectElement plain;
    plain.LinkToWorldAndInvalidate(Scene());
    plain.SetPosition(100, 100, 0);
    ScriptEar scripts;
    const auto click = [&](int x, int y) {
        platform::user::Click({64 + x, 60 + y});
        RunFor(5);
        return events_.Take("HotSpot");
    };

    EXPECT_THAT(click(5, 6), ElementsAre("HotSpotPressed 2 5 6", "HotSpotReleased 2 5 6"));
    EXPECT_THAT(click(101, 102), ElementsAre("HotSpotPressed 4 101 102", "HotSpotReleased 4 101 102"));
    EXPECT_THAT(click(300, 300), IsEmpty());
    EXPECT_THAT(click(-4, 0), ElementsAre("HotSpotReleased 0 60 60"));
    Scene().SetInputBlocked(true);
    EXPECT_THAT(click(5, 6), IsEmpty());
    EXPECT_THAT(scripts.heard, ElementsAre(kScriptHotSpotPressed));
}

TEST_F(QxNodeTest, TellsTheScriptsOfTheOutermostPauseOnly) {
    Enter();
    ScriptEar scripts;
    for (const bool paused : {true, true, false}) Scene().SetPaused(paused);
    EXPECT_THAT(scripts.heard, ElementsAre(kScriptScenePaused));
    Scene().SetPaused(false);
    EXPECT_THAT(scripts.heard, ElementsAre(kScriptScenePaused, kScriptSceneResumed));
}

TEST_F(QxNodeTest, AnErrorWhileDrawingIsShownOnceAndEndsTheProgram) {
    struct Broken : LumoRectElement {
        void Paint(LumoGfxWorld&, int, int) override { throw LumoError(LumoErrorCode::GfxWorldDraw); }
    };
    // The very first frame, which a fade draws off the screen.
    events_.On("Created yard", [&] { (new Broken)->LinkToWorldAndInvalidate(*App().GetCurrentNode()); });
    App().GoToNode("yard");
    App().Run();

    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes().front().text, "string 6");
    EXPECT_THAT(ReadLog(), HasSubstr("Exception caught in QxNode::draw(): LMR Exception: GfxWorld draw error"));
    EXPECT_TRUE(App().HasFailed());
}

TEST_F(QxNodeTest, KeepsOneAnimForEachName) {
    Enter();
    Qx2DAnim* gate = QxNode::CreateAnim("gate");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(QxNode::CreateAnim("GATE"), gate);
    EXPECT_THAT(events_.Take(), ElementsAre("AnimSequenceSet gate 0"));
    EXPECT_EQ(QxNode::CreateAnim("fence"), nullptr);
    EXPECT_THAT(ReadLog(), HasSubstr("Error: Anim fence not found.\n"));

    Qx2DAnim* first = QxNode::CreateAnim("gate", "copy");
    first->SetPosition(100, 0, 0);
    Qx2DAnim* second = QxNode::CreateAnim("gate", "Copy");
    EXPECT_NE(second, first);
    EXPECT_EQ(QxNode::FindAnim("copy"), second);
    EXPECT_EQ(QxNode::FindAnim("Gate"), gate);
    RunFor(100);
    EXPECT_EQ(IndexAt(105, 5), kGateIndex);
}

TEST_F(QxNodeTest, DeletesAReleasedAnimInItsNextTurnWithItsChildren) {
    Enter();
    Qx2DAnim* gate = QxNode::CreateAnim("gate");
    QxNode::CreateAnim("latch")->LinkToElementAndInvalidate(*gate);
    QxNode::CreateAnim("latch", "released latch")->LinkToElementAndInvalidate(*gate);
    bool ended = false;
    WatchEnd(*gate, ended);
    RunFor(100);

    QxNode::ReleaseAnim(*gate);
    QxNode::ReleaseAnim("released latch");
    EXPECT_EQ(QxNode::FindAnim("gate"), nullptr);
    EXPECT_FALSE(ended);
    RunPass();
    EXPECT_TRUE(ended);
    EXPECT_EQ(QxNode::FindAnim("latch"), nullptr);
    RunFor(100);
    EXPECT_EQ(IndexAt(1, 1), kBackgroundIndex);
}

TEST_F(QxNodeTest, TakesItsAnimsAndScriptsAlongAndLeavesTheOthers) {
    Enter();
    App().OpenDataFile("yard.lmr");
    Qx2DAnim* spare = QxNode::CreateAnim("gate", "spare");
    Qx2DAnim* nameless = QxNode::CreateAnim("latch", "hinge");
    nameless->LinkToElementAndInvalidate(*spare);
    QxNode::CreateAnim("latch", "hinge");
    spare->Unlink();
    bool ended = false;
    Qx2DAnim* latch = QxNode::CreateAnim("latch");
    latch->LinkToElementAndInvalidate(*QxNode::CreateAnim("gate"));
    WatchEnd(*latch, ended);
    for (const char* script : {"slow", "free"}) Scene().StartScript(script);

    Enter("stable");
    EXPECT_TRUE(ended);
    EXPECT_EQ(QxNode::FindAnim("gate"), nullptr);
    EXPECT_FALSE(QxNode::IsScriptRunning("slow"));
    EXPECT_TRUE(QxNode::IsScriptRunning("free"));
    EXPECT_EQ(QxNode::CreateAnim("spare"), spare);
    EXPECT_EQ(spare->GetOwner(), &Scene());
    EXPECT_EQ(nameless->GetOwner(), nullptr);
    RunFor(100);
    EXPECT_EQ(IndexAt(5, 5), kGateIndex);
}

TEST_F(QxNodeTest, RunsScriptsByNameAndDropsThemWhenFinished) {
    EXPECT_FALSE(Enter().StartScript("missing"));
    EXPECT_FALSE(Scene().RunScript("slow"));
    EXPECT_TRUE(Scene().LoadScript("slow"));
    EXPECT_TRUE(QxNode::SetScriptNumber("SLOW", "n", 3));
    EXPECT_FALSE(QxNode::SetScriptNumber("missing", "n", 3));
    EXPECT_TRUE(Scene().StartScript("Slow"));
    EXPECT_TRUE(Scene().StartScript("free"));
    RunFor(20);
    Scene().StopAllScripts();
    EXPECT_THAT(events_.Take(), ElementsAre("ScriptStarting slow", "ScriptStarting free", "ScriptNumber slow 3",
                                            "ScriptStopped free", "ScriptStopped slow"));
    EXPECT_NE(QxNode::FindScript("slow"), nullptr);
    RunPass();
    EXPECT_EQ(QxNode::FindScript("slow"), nullptr);
}

class DebugDisplayTest : public FrameworkScreenTest {
protected:
    /// Every glyph is a bar, and only that of 'F' has this colour.
    static constexpr uint8_t kInkOfF = 200;

    static void InstallFont() {
        Picture font(12, 18 * 225);
        font.Fill({0, 0, 3, font.height}, 255).Fill({0, 18 * ('F' - 31), 3, 18 * ('G' - 31)}, kInkOfF);
        sample::DataFileWriter().AddCanvas("Lucida_Console_10", font).Save("cd/debug.lmr");
    }

    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const LumoNode* node : Scene().GetChildren())
            if (const auto* text = dynamic_cast<const LumoTextElement*>(node)) lines.push_back(text->GetText());
        return lines;
    }
};

TEST_P(DebugDisplayTest, ShowsTheFrameRateAndFreeMemoryWhenItsFontIsInstalled) {
    Set("Debug Display", 1u);
    Enter("yard");
    EXPECT_THAT(Lines(), IsEmpty());

    // Until it has measured a rate, it shows that of the frame time.
    InstallFont();
    Enter("stable").SetFrameTime(40);
    Scene().HideDebugDisplay();
    Scene().ShowDebugDisplay();
    Scene().draw(true);
    EXPECT_THAT(Lines(), ElementsAre("FPS: 25.0", testing::MatchesRegex("  Sys free: [0-9]+% \\(RAM [1-9].*")));
    EXPECT_THAT((std::array{IndexAt(5, 5), IndexAt(639, 23), IndexAt(639, 24)}),
                ElementsAre(kInkOfF, 0, kBackgroundIndex));

    Scene().HideDebugDisplay();
    App().PurgeDataFiles();
    EXPECT_EQ(App().FindDataFile("cd\\debug.lmr"), nullptr);
    RunFor(100);
    EXPECT_EQ(IndexAt(5, 5), kBackgroundIndex);

    const auto overlay = QxDebugDisplay::Create(Scene());
    overlay->Update(10'000, {.loadPercent = 30, .availablePhysical = 1'048'570'000, .availablePageFile = 209'713});
    EXPECT_THAT(Lines(), ElementsAre("FPS: 1000.0", "  Sys free: 70% (RAM 1000.0 Mb) (VM 0.1 Mb)"));
}

/// Changes a block every 40 ms from its making, between the frames, as a game's own timekeeper would: it moves it a
/// pixel, or with `sameEveryOther` it marks it changed with its old picture on the first step, the third and so on.
class Stepper : public LumoPeriodical {
public:
    static constexpr uint32_t kStep = 40;

    explicit Stepper(LumoElement& block, bool sameEveryOther = false)
        : block_(block), sameEveryOther_(sameEveryOther), next_(platform::Ticks() + kStep) {}

    Due SpendTime() override {
        if (platform::TickReached(next_)) {
            if (sameEveryOther_ && ++steps_ % 2 == 1)
                block_.MarkChanged();
            else
                block_.MoveBy(1, 0, 0);
            next_ += kStep;
        }
        return Due::At(next_);
    }

private:
    LumoElement& block_;
    bool sameEveryOther_;
    int steps_ = 0;
    uint32_t next_;
};

/// Shows the frame buffer in memory as the real host shows it in its window: a present in which no pixel differs
/// from the picture shown shows nothing.
struct MemoryHost : platform::Host {
    static constexpr int kWidth = 640, kHeight = 480;

    bool OpenWindow(const platform::Window&) override { return true; }
    void CloseWindow() override {}
    void RaiseWindow() override {}
    void ReadInput() override {}
    bool WaitForInput(std::chrono::nanoseconds) override { return false; }
    bool Present(const platform::Bitmap& frame, const platform::Rect& changed) override {
        return !presenter.Update(frame, changed, {pixels.data(), kWidth, kHeight, kWidth}).IsEmpty();
    }
    void MoveCursor(platform::Point) override {}
    void SetCursorVisible(bool) override {}
    std::optional<platform::MessageBoxAnswer> Ask(const platform::MessageBox&) override { return std::nullopt; }

    platform::Presenter presenter;
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t{kWidth} * kHeight);
};

TEST_P(DebugDisplayTest, IsRewrittenOnlyInFramesThatComeAnywayAndShowsTheirRate) {
    InstallFont();
    struct Run {
        int passes = 0;
        std::vector<std::pair<uint32_t, std::string>> rewrites;  ///< Ticks from the stepper's start.
    };
    std::map<bool, Run> runs;
    for (const bool shown : {false, true}) {
        Set("Debug Display", shown ? 1u : 0u);
        Enter(shown ? "stable" : "barn").SetLayerKey(LumoRenderMode::ChangedParts);
        LumoRectElement block;
        block.LinkToWorldAndInvalidate(Scene());
        block.SetPosition(300, 300, 0);
        RunFor(200);

        const uint32_t start = platform::Ticks();
        Stepper stepper(block);
        Run& run = runs[shown];
        LumoPeriodical::Due due = LumoPeriodical::Due::Now();
        for (const auto end = LumoPeriodical::Due::In(1200); !end.IsReached(); ++run.passes) {
            LumoPeriodical::WaitFor(Earliest(due, end));
            due = LumoPeriodical::RunAll();
            const std::vector<std::string> lines = Lines();
            if (!lines.empty() && (run.rewrites.empty() || run.rewrites.back().second != lines.front()))
                run.rewrites.emplace_back(platform::TicksSince(start), lines.front());
        }
    }
    // The scene's first frame, 200 ms before the start, rewrites the display; the block's link is drawn a millisecond
    // later, and each move, at 40, 80, ... ms, a millisecond after it. The next rewrite comes with the first of those
    // frames 500 ms or more after the first, at 321 ms: the link and 8 moves, 9 frames in 521 ms, 17.27 a second.
    // The one after that, at 841 ms, takes 13 moves in 520 ms.
    EXPECT_EQ(runs[true].passes, runs[false].passes);
    EXPECT_THAT(runs[true].rewrites, ElementsAre(Pair(0, "FPS: 50.0"), Pair(321, "FPS: 17.2"), Pair(841, "FPS: 25.0")));
}

TEST_P(DebugDisplayTest, ShowsTheRateOfThePicturesThatReachTheScreen) {
    InstallFont();
    platform::Desktop::Get().SetHost(std::make_unique<MemoryHost>());
    Set("Debug Display", 1u);
    Enter("stable").SetLayerKey(LumoRenderMode::ChangedParts);
    LumoRectElement block;
    block.LinkToWorldAndInvalidate(Scene());
    block.SetPosition(300, 300, 0);
    RunFor(200);

    const uint32_t start = platform::Ticks();
    Stepper stepper(block, true);
    std::vector<std::pair<uint32_t, std::string>> rewrites;  ///< Ticks from the stepper's start.
    LumoPeriodical::Due due = LumoPeriodical::Due::Now();
    for (const auto end = LumoPeriodical::Due::In(1200); !end.IsReached();) {
        LumoPeriodical::WaitFor(Earliest(due, end));
        due = LumoPeriodical::RunAll();
        const std::vector<std::string> lines = Lines();
        if (!lines.empty() && (rewrites.empty() || rewrites.back().second != lines.front()))
            rewrites.emplace_back(platform::TicksSince(start), lines.front());
    }
    // The frames come as above, but those of the block marked changed, at 41, 121, ... ms, show the same picture.
    // Shown before the rewrite at 321 ms: the scene's first frame, the block's link and the moves at 81, 161 and
    // 241 ms, 5 pictures in 521 ms; but a screen that does not flip shows what changed once a refresh, and the first
    // frame and the link a millisecond later are one picture, 4 in 521 ms. Before the rewrite at 841 ms: its own frame
    // and the moves at 401, 481, ... 801 ms, 7 in 520 ms.
    EXPECT_THAT(rewrites, ElementsAre(Pair(0, "FPS: 50.0"), Pair(321, GetParam().directDraw ? "FPS: 9.5" : "FPS: 7.6"),
                                      Pair(841, "FPS: 13.4")));
}

RUN_ON_EVERY_SCREEN(DebugDisplayTest);

}  // namespace
