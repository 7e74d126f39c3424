/*
 * Plays frame animations through given lists of elapsed times and compares the positions reached,
 * written as one digit per update. AddFrames fills a sequence and Play drives LumoAnim::Update, so
 * a string such as "02233" records a whole run. The last test leaves the updates to the world's
 * clock and checks the picture instead.
 */
#include <cmath>

#include "engine/scene/LumoAnimElement.h"
#include "engine/scene/LumoCanvasFrame.h"
#include "engine/scene/SceneFixture.h"
#include "support/Errors.h"

namespace {

using AnimTest = SceneFixture;

std::vector<LumoCanvasFrame*> AddFrames(LumoAnim& anim, int sequence, int count) {
    std::vector<LumoCanvasFrame*> frames;
    for (int i = 0; i < count; ++i) frames.emplace_back(new LumoCanvasFrame)->LinkToAnim(anim, sequence);
    return frames;
}

/// The frame's position after each update.
std::string Play(LumoAnim& anim, const std::vector<int32_t>& updates) {
    std::string log;
    for (const int32_t elapsed : updates) {
        anim.Update(elapsed);
        log += std::to_string(anim.GetFrameIndex());
    }
    return log;
}

// Untimed frames count updates and ignore the 1000 milliseconds: frame 0 holds for one update,
// frames 1 and 2 for two. A backward run starts at frame 0, which is already its end, so it stands
// still unless it loops or bounces.
TEST_F(AnimTest, LoopsBouncesOrStopsAtEitherEnd) {
    const struct {
        bool loop, pingPong, backward;
        const char* expected;
    } cases[] = {{true, false, false, "01122011"}, {true, true, false, "01122110"}, {false, false, false, "01122222"},
                 {true, false, true, "02211022"},  {false, true, true, "01122110"}, {false, false, true, "00000000"}};
    for (const auto& test : cases) {
        LumoAnim anim;
        const auto frames = AddFrames(anim, 0, 3);
        frames[1]->SetTicksPerFrame(2);
        frames[2]->SetTicksPerFrame(2);
        anim.SetLoop(test.loop);
        anim.SetPingPong(test.pingPong);
        anim.SetBackward(test.backward);
        EXPECT_EQ(Play(anim, std::vector(8, 1000)), test.expected);
        EXPECT_EQ(anim.NextFrame(false), !test.loop && !test.pingPong);
    }
}

TEST_F(AnimTest, TimedFramesCarryTheRestOverAndStartAfreshWhenTold) {
    LumoAnim anim;
    const auto frames = AddFrames(anim, 0, 5);
    anim.SetTimed(true);
    // A frame lasts 40 milliseconds by default. The first update only starts the run; the next 100
    // spend 40 and 40 and go 20 into frame 2, which 19 and 1 then complete.
    EXPECT_EQ(Play(anim, {100, 100, 19, 1, 30}), "02233");

    // Pauses nest, so one release is not enough. After the second, the 500 starts the frame afresh
    // and the 30 already spent on it are forgotten: leaving it takes 39 and 1.
    anim.SetPaused(true);
    anim.SetPaused(true);
    anim.SetPaused(false);
    EXPECT_EQ(Play(anim, {500}), "3");
    anim.SetPaused(false);
    EXPECT_EQ(Play(anim, {500, 39, 1}), "334");

    // A rate of 10 gives 100 milliseconds, used up by 99 and 1. A rate of 0 holds frame 1, however
    // much time is left over.
    frames[4]->SetRate(10);
    frames[1]->SetRate(0);
    EXPECT_EQ(Play(anim, {500, 99, 1, 500, 500}), "44011");
}

TEST_F(AnimTest, ASliverLeftOfAFrameCostsNoTime) {
    LumoAnim anim;
    AddFrames(anim, 0, 5)[0]->SetDuration(std::nextafter(1.0F, 2.0F));
    anim.SetTimed(true);
    // After 1 millisecond a tiny part of frame 0 remains. The 100 then pass it, spend 40 each on
    // frames 1 and 2, and end in frame 3.
    EXPECT_EQ(Play(anim, {0, 1, 100}), "003");
}

TEST_F(AnimTest, NoDurationMakesAnUpdateEndless) {
    // At 1e30 a frame is so short that spending 500 milliseconds frame by frame would hardly end,
    // yet the update stops at frame 1. The other rates give no usable duration and hold frame 0.
    for (const float rate : {-10.0F, NAN, 1e30F, INFINITY}) {
        LumoAnim anim;
        for (LumoAnimFrame* frame : AddFrames(anim, 0, 3)) frame->SetRate(rate);
        anim.SetTimed(true);
        EXPECT_EQ(Play(anim, {500, 500}), rate == 1e30F ? "01" : "00");
    }
}

TEST_F(AnimTest, SelectsSequencesAndFrames) {
    LumoAnim anim;
    EXPECT_TRUE(anim.NextFrame(true));
    EXPECT_EQ(Play(anim, {1}), "0");
    EXPECT_LUMO_ERROR(BadSequence, anim.SetSequence(0, true));

    // Linking to sequence 3 also creates 0 to 2, and the empty sequence 0 stays selected.
    const auto six = AddFrames(anim, 3, 6);
    const auto three = AddFrames(anim, 1, 3);
    EXPECT_EQ(anim.GetSequenceCount(), 4);
    EXPECT_EQ(anim.GetCurrentFrame(), nullptr);
    const auto after = [&](int sequence, bool restart) {
        anim.SetSequence(sequence, restart);
        return anim.GetCurrentFrame();
    };
    EXPECT_EQ(after(3, false), six[0]);
    anim.SetSequenceFrame(3, 4);
    // Restarting does nothing to the sequence already selected. Without a restart the index
    // carries over, cut to the new length: 4 becomes 2 in the sequence of three, and stays 2 on
    // the way back.
    EXPECT_EQ(after(3, true), six[4]);
    EXPECT_EQ(after(1, false), three[2]);
    EXPECT_EQ(after(3, false), six[2]);
    EXPECT_EQ(after(1, true), three[0]);
    EXPECT_EQ(after(2, true), nullptr);

    anim.SetSequenceFrame(1, 99);
    EXPECT_EQ(anim.GetCurrentFrame(), three[2]);
    anim.SetFrame(six[5]);
    EXPECT_EQ(anim.GetSequenceIndex(), 3);

    LumoAnimFrame stranger;
    EXPECT_LUMO_ERROR(UnlinkedFrame, anim.SetFrame(&stranger));
    EXPECT_LUMO_ERROR(BadSequence, anim.SetSequence(4, true));
    EXPECT_LUMO_ERROR(BadSequence, stranger.LinkToAnim(anim, -1));
    EXPECT_EQ(anim.GetCurrentFrame(), six[5]);
}

TEST_F(AnimTest, AnElementShowsItsFramesByTheWorldsClock) {
    ShowIn(5, 1);
    world.SetTimingMode(LumoTimingMode::EveryTurn);
    world.SetLayerKey(LumoRenderMode::ChangedParts);
    world.GetSorter()->SetMode(LumoSortMode::ByX);
    auto& anim = AddTo<LumoAnimElement>(world, {1, 0, 0});
    AddTo(world, {2, 0, 0}, Picture({"##"}));
    const auto frames = AddFrames(anim, 0, 2);
    frames[0]->SetCanvas(Picture({"aa"}));
    frames[1]->SetCanvas(Picture({"bb"}));
    frames[1]->SetValues(2, 0, 0);
    anim.SetTimed(true);
    const auto after = [&](uint32_t wait) {
        TurnAfter(wait);
        return ArtOf(*viewport.GetTarget())[0];
    };
    EXPECT_EQ(after(0), "-a##-");
    EXPECT_EQ(after(39), "-a##-");
    EXPECT_EQ(after(1), "--#bb") << "the frame's offset takes it past the other element";

    // Deleting the current frame leaves the element without a picture until an update after the
    // pause picks frame 0 again.
    anim.SetPaused(true);
    delete frames[1];
    EXPECT_EQ(after(100), "--##-");
    anim.SetPaused(false);
    EXPECT_EQ(after(1), "-a##-");
}

}  // namespace
