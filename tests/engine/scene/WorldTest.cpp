#include <functional>
#include <optional>

#include "engine/scene/SceneFixture.h"
#include "support/MainLoop.h"
#include "support/Probe.h"

namespace {

class WorldTest : public SceneFixture {
protected:
    /// Turns after each of the waits; an F for every one that made a frame.
    std::string Turns(std::initializer_list<uint32_t> waits) {
        std::string log;
        for (const uint32_t wait : waits) {
            const int before = probe.frames;
            TurnAfter(wait);
            log += probe.frames > before ? 'F' : '-';
        }
        return log;
    }

    /// Answers as this project's elements do, so that the world may sleep through frames.
    Probe& probe = [this]() -> Probe& {
        Probe& known = AddTo<Probe>(world, {});
        known.knowsItsStillness = true;
        return known;
    }();
};

TEST_F(WorldTest, FixedTimingWaitsOutTheFrameTimeFromTheLastFrame) {
    world.SetTimingMode(LumoTimingMode::Fixed);
    EXPECT_EQ(Turns({900, 39, 1, 39, 30, 39, 1}), "--F-F-F");
    world.SetFrameTime(100);
    EXPECT_EQ(Turns({100, 99, 1}), "--F");
    world.SetTimingMode(LumoTimingMode::EveryTurn);
    EXPECT_EQ(Turns({0, 0, 1}), "FFF");
}

// The loop sleeps through frames only where the elements say that they would look the same. An element of a game's
// own, which moves itself a pixel in its `UpdateFrame` and says nothing of its stillness, is moved and drawn in every
// frame that the world would make without sleeping: at 40, 80, 120 and 160 ms in fixed timing; in measured timing, on
// every pass in which time has passed, which the loop makes a millisecond apart.
TEST_F(WorldTest, AnElementOfAGamesOwnGetsEveryFrameAndShowsWhatItDidInIt) {
    const struct {
        LumoTimingMode mode;
        uint32_t time;
        int frames;
    } kCases[] = {{LumoTimingMode::Fixed, 160, 4}, {LumoTimingMode::Measured, 40, 40}};
    ShowIn(48, 1);
    for (const auto& row : kCases) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        Probe& own = AddTo<Probe>(world, {}, Picture({"x"}));
        own.onFrame = [&own] { own.MoveBy(1, 0, 0); };
        world.SetTimingMode(row.mode);
        MainLoop loop;
        loop.RunPass();  // starts the clock
        loop.RunFor(row.time);
        EXPECT_EQ(own.frames, row.frames);
        EXPECT_EQ(ArtOf(*viewport.GetTarget()),
                  Art{std::string(row.frames, '-') + 'x' + std::string(47 - row.frames, '-')});
        delete &own;
    }
}

// Frames at 40, 80, 120 and 160 ms, of which the world draws the first and sleeps through the others while nothing
// changes. A change made at 120 ms, in the pass whose turn finds the world due, is shown by the frame of 120 ms; one
// made at 130 ms waits for that of 160 ms.
TEST_F(WorldTest, AfterSleepingThroughFramesAChangeIsShownAtTheTickOfTheNextFrame) {
    world.SetTimingMode(LumoTimingMode::Fixed);
    ShowIn(4, 1);
    auto& mover = AddTo<LumoCanvasElement>(world, {}, Picture({"x"}));
    for (const auto& [wait, x, frames] : {std::tuple{120, 1, "F-"}, {130, 2, "-F"}}) {
        SCOPED_TRACE(wait);
        world.SetFrameTime(40);
        world.InvalidateAll();
        EXPECT_EQ(Turns({0, 40}), "-F");
        EXPECT_EQ(world.SpendTime(), LumoPeriodical::Due::Never()) << "nothing will change";
        platform::Wait(wait);
        mover.SetPosition(static_cast<float>(x), 0, 0);
        EXPECT_EQ(Turns({0, 30}), frames);
        EXPECT_EQ(ArtOf(*viewport.GetTarget()), Art{std::string(x, '-') + 'x' + std::string(3 - x, '-')});
    }
}

TEST_F(WorldTest, MeasuredTimingAveragesTheTurns) {
    TurnAfter(0);
    EXPECT_EQ(world.GetFrameTime(), 20);
    for (int turn = 0; turn < 16; ++turn) TurnAfter(turn < 8 ? 30 : 61);
    EXPECT_EQ(world.GetFrameTime(), 20);
    TurnAfter(400);
    EXPECT_EQ(world.GetFrameTime(), 45);

    EXPECT_EQ(Turns({70, 90, 2000}), "FFF");
    EXPECT_EQ(world.GetFrameTime(), 80) << "a stall ends the measurement and is left out of it";
}

TEST_F(WorldTest, EachTurnTellsWhenTheNextFrameIsDue) {
    using Due = LumoPeriodical::Due;
    const uint32_t start = platform::Ticks();
    const auto at = [start](uint32_t ms) { return Due::At(start + ms); };
    world.SetTimingMode(LumoTimingMode::Fixed);
    EXPECT_EQ(TurnAfter(0), at(40));
    EXPECT_EQ(TurnAfter(25), at(40));
    EXPECT_EQ(TurnAfter(15), at(80)) << "counted from the frame";

    world.SetPaused(true);
    EXPECT_EQ(TurnAfter(100), Due::Never()) << "a paused world is never due";
    world.SetPaused(false);
    EXPECT_EQ(TurnAfter(0), at(180));

    world.SetElapsedClamp(30);
    EXPECT_EQ(TurnAfter(0), Due::Never()) << "nor is one whose frames are longer than its clamp";
    world.SetElapsedClamp(0);
    world.SetFrameTime(3'000'000'000);
    TurnAfter(0);
    EXPECT_EQ(TurnAfter(0), at(140 + Due::kHorizon)) << "a frame time beyond the horizon is looked at again there";
    world.SetFrameTime(LumoWorld::kDefaultFrameTime);
    world.SetElapsedClamp(LumoWorld::kDefaultElapsedClamp);

    // A measured world draws on each turn in which time has passed, and asks for one only when something will change.
    world.SetTimingMode(LumoTimingMode::Measured);
    EXPECT_EQ(TurnAfter(0), at(141)) << "a turn too short for a frame";
    EXPECT_EQ(Turns({1}), "F");
    EXPECT_EQ(TurnAfter(5), Due::Never()) << "nothing moves";
    {
        struct Changer : LumoPeriodical {
            explicit Changer(LumoWorld& changed) : world(changed) {}
            Due SpendTime() override {
                world.NoteChange();
                return Due::Never();
            }
            LumoWorld& world;
        } changer(world);
        EXPECT_EQ(LumoPeriodical::RunAll(), Due::Now()) << "a change after the world's turn has the loop turn at once";
    }
    EXPECT_EQ(TurnAfter(0), at(147)) << "and is drawn as soon as the clock moves on";
    EXPECT_EQ(Turns({1}), "F");
    probe.SetSpeedPerSecond(10, 0, 0);
    EXPECT_EQ(TurnAfter(3), at(151));
    probe.SetSpeedPerSecond(0, 0, 0);
    EXPECT_EQ(TurnAfter(1), Due::Never());

    world.SetTimingMode(LumoTimingMode::EveryTurn);
    EXPECT_EQ(TurnAfter(0), Due::Now());
}

TEST_F(WorldTest, EverythingInAFrameMovesByTheSameClampedTime) {
    world.SetTimingMode(LumoTimingMode::EveryTurn);
    probe.onFrame = [] { platform::Wait(7); };
    auto& timed = AddTo<LumoElement>(world, {0, 0, 1});
    timed.SetSpeedPerSecond(100, 0, 0);
    probe.SetStepPerFrame(0, 2, 0);
    viewport.SetSpeedPerSecond(0, -1000, 0);
    TurnAfter(0);

    TurnAfter(33);
    EXPECT_FLOAT_EQ(timed.GetX(), 4);
    TurnAfter(2000);
    EXPECT_FLOAT_EQ(timed.GetX(), 54);
    EXPECT_FLOAT_EQ(viewport.GetOrigin().y, -540);
    EXPECT_EQ(probe.GetY(), 6);
}

TEST_F(WorldTest, PausesNestAndTheirTimeIsNotCounted) {
    world.SetTimingMode(LumoTimingMode::Fixed);
    auto& child = AddTo<LumoElement>(world, {});
    child.LinkToElement(probe);
    EXPECT_EQ(Turns({0, 30}), "--");

    world.SetPaused(true);
    world.SetPaused(true);
    world.SetPaused(false);
    EXPECT_EQ(child.GetPauseCount(), 1);
    EXPECT_EQ(Turns({100}), "-");

    ShowIn(1, 1);
    world.RenderFrame(true);
    EXPECT_EQ(ArtOf(*viewport.GetTarget()), Art{"-"}) << "a forced frame draws";
    EXPECT_EQ(probe.frames, 0) << "but moves nothing";

    world.SetPaused(false);
    EXPECT_EQ(child.GetPauseCount(), 0);
    EXPECT_EQ(Turns({100, 39, 1}), "--F");
}

TEST_F(WorldTest, AnUpdateMayDeleteOrTakeAwayTheElementsAfterIt) {
    auto* deleted = &AddTo<Probe>(world, {});
    const std::unique_ptr<Probe> unlinked(&AddTo<Probe>(world, {}));
    AddTo<Probe>(world, {}).MarkDead();
    auto& survivor = AddTo<Probe>(world, {});
    probe.onFrame = [&] {
        delete deleted;
        unlinked->Unlink();
    };
    world.RenderFrame(false);
    EXPECT_EQ(world.GetChildren().GetCount(), 2);
    EXPECT_EQ(unlinked->frames, 0);
    EXPECT_EQ(survivor.frames, 1);
}

TEST_F(WorldTest, TheOffscreenWorldIsReplacedOnlyWhenARequestDoesNotFit) {
    LumoWorld::GetOffscreenWorld(20, 10);
    EXPECT_EQ(LumoWorld::GetOffscreenWorld(5, 10).GetBounds(), (LumoRect{0, 0, 20, 10}));
    EXPECT_EQ(LumoWorld::GetOffscreenWorld(5, 11).GetBounds(), (LumoRect{0, 0, 5, 11}));
}

}  // namespace
