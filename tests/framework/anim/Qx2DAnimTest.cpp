/*
 * Checks anims from their stored bytes to the pixels on the screen. The first suite repeats its
 * cases in every screen mode and compares the picture shown with what the stored card should give,
 * whatever container it came from. The second uses the default screen to follow timing, sequences,
 * frame events, old formats, load errors and memory limits. Tests build a data file first, then
 * enter the scene that opens it, and then drive an anim either by hand or by running the main
 * loop. Callbacks and broadcasts share one log, which lets a test check their order against each
 * other.
 */
#include "framework/anim/Qx2DAnim.h"

#include <list>

#include "engine/graphics/worlds/LumoCanvas.h"
#include "engine/stream/LumoMemoryStream.h"
#include "framework/FrameworkFixture.h"
#include "framework/anim/TestAnims.h"
#include "framework/data/QxResourceTypes.h"
#include "platform/display/Input.h"
#include "sample/writers/CacheFileWriter.h"
#include "sample/writers/WaveWriter.h"
#include "support/Errors.h"

namespace {

using sample::Anim;
using sample::Frames;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Enters what an anim broadcasts among the scene's events.
class Overhearer : public LumoSubscriber {
public:
    Overhearer(Qx2DAnim& anim, EventLog& events) : events_(events) { anim.AddSubscriber(this); }
    // The message number becomes part of the entry, as in "Heard 77", among the scene's own
    // callbacks in the order of arrival.
    void ListenToMessage(LumoMessage message, void*) override { events_.Add("Heard " + std::to_string(message)); }

private:
    EventLog& events_;
};

// The cards and the anim here serve several storage forms, so that the same expectations can be
// put to each of them.
class AnimImages : public FrameworkScreenTest {
protected:
    /// Whether the screen shows exactly this much of a card at (x, y), and the background all around.
    static testing::AssertionResult ShowsCard(int x, int y, int index, LumoSize size = {20, 12}) {
        // A full card covers columns 0 to 19 and rows 0 to 11. The scan adds two pixels above,
        // below and to the left and six to the right, so that a misplaced or uncut card is noticed
        // too.
        for (int row = -2; row < 14; ++row) {
            for (int column = -2; column < 26; ++column) {
                // The top left 4 by 4 pixels of a card are transparent and must show the
                // background. An empty size leaves nothing opaque, so the whole area must then be
                // background.
                const bool opaque = LumoRect{0, 0, size.width, size.height}.Contains(LumoPoint{column, row}) &&
                                    (column >= 4 || row >= 4);
                if (const int shown = IndexAt(x + column, y + row); shown != (opaque ? index : kBackgroundIndex))
                    return testing::AssertionFailure() << "index " << shown << " at " << column << ", " << row;
            }
        }
        return testing::AssertionSuccess();
    }

    /// Steps through the anim's frames, by calling `check` with the position of each while it is on the screen.
    template <class Check>
    void Play(const char* name, int frames, Check check) {
        SCOPED_TRACE(name);
        Qx2DAnim* anim = QxNode::CreateAnim(name);
        ASSERT_NE(anim, nullptr);
        anim->SetPosition(100, 50, 0);
        // Checks before it steps, so position 0 is the frame that the anim has when it is created.
        for (int position = 0; position < frames; ++position) {
            Scene().draw(true);
            EXPECT_TRUE(check(position)) << "frame " << position;
            anim->NextFrame(true);
        }
        // The anims of one test stand in the same place, so one left behind could be mistaken for
        // the next.
        QxNode::ReleaseAnim(name);
    }

    const std::vector<sample::Picture> cards_ = Cards({30, 90, 150});

    /// Out of order, so that a movie has to be wound both ways.
    const Anim anim_{.images = {{0, 0}, {5, -3}, {0, 0}},
                     .sequences = {{.frames = {{.image = 3}, {.image = 1}, {.image = 2}, {.image = 4}}}}};
};

TEST_P(AnimImages, LookTheSameHoweverTheyAreStored) {
    // The second entries under "in one chunk" and "split" have another type and junk content, so
    // the test fails if the loader prefers them.
    SceneFile("yard")
        .AddPictureAnim("pictures", anim_, cards_)
        .AddMovieAnim("in one chunk", anim_, MovieOf(cards_))
        .Add(kQxAnimType, "in one chunk", Hex("'passed over'"))
        .AddSplitMovieAnim("split", anim_, MovieOf(cards_))
        .Add(kQxOldMovieType, "split", Hex("'passed over'"))
        .Save("hd/yard.lmr");
    sample::CacheFileWriter().AddAnim("cached", anim_, MovieOf(cards_)).Save("hd/yard.lmr.cache");
    Enter();
    App().OpenDataFile("yard.lmr.cache", false, true);

    for (const char* name : {"pictures", "in one chunk", "split", "cached"}) {
        // Image numbers in frames count from 1. The sequence 3, 1, 2, 4 therefore shows index 150,
        // then 30, then 90 moved by (5, -3) from (100, 50) to (105, 47), and then nothing.
        Play(name, 4, [](int position) {
            if (position == 0) return ShowsCard(100, 50, 150);
            if (position == 1) return ShowsCard(100, 50, 30);
            if (position == 2) return ShowsCard(105, 47, 90);
            return ShowsCard(100, 50, 0, {});  // The table has no fourth image.
        });
    }
}

TEST_P(AnimImages, OfAnOldFormatMovieAreCutToTheirSizesWhateverThoseAre) {
    // The sizes belong to images 1 to 3. The first cuts its card to 9 by 7, the negative width of
    // the second leaves nothing to show, and the third is larger than the card, which then appears
    // whole.
    const sample::AnimMovie movie(MovieOf(cards_), {{9, 7}, {-5, 32767}, {32767, 32767}});
    SceneFile("yard")
        .AddMovieAnim("in one chunk", anim_, movie)
        .AddSplitMovieAnim("split", anim_, movie)
        .Add(kQxAnimType, "no sizes", sample::WriteAnimHeader(anim_))
        .Add(kQxOldMovieType, "no sizes", movie.bytes)
        .Save("hd/yard.lmr");
    sample::CacheFileWriter().AddAnim("cached", anim_, movie).Save("hd/yard.lmr.cache");
    Enter();
    App().OpenDataFile("yard.lmr.cache", false, true);

    for (const char* name : {"in one chunk", "split", "cached"}) {
        Play(name, 3, [](int position) {
            if (position == 0) return ShowsCard(100, 50, 150);
            if (position == 1) return ShowsCard(100, 50, 30, {9, 7});
            return ShowsCard(105, 47, 0, {});
        });
    }
    // Here the header and the movie are stored without a table of sizes, and the anim loads but
    // shows nothing.
    Play("no sizes", 1, [](int) { return ShowsCard(100, 50, 0, {}); });
}

TEST_P(AnimImages, AreRepaintedWhereTheyStandWhenOnlyChangedPartsAreDrawn) {
    std::vector<sample::Picture> cards = Cards({30, 30, 30});
    // The first step only takes away columns 12 to 19, and the second moves the same shape by one
    // pixel each way. With one index for all cards, old pixels that are not repainted show up as
    // 30 where background is expected.
    cards[1].Fill({12, 0, 20, 12}, sample::kKeyIndex);
    cards[2] = cards[1];
    const Anim anim{.defaultDuration = 0, .images = {{}, {}, {1, 1}}, .sequences = {{.frames = Frames(1, 3)}}};
    SceneFile("yard").AddMovieAnim("card", anim, MovieOf(cards)).Save("hd/yard.lmr");
    Enter().SetLayerKey(LumoRenderMode::ChangedParts);
    Qx2DAnim& card = *QxNode::CreateAnim("card");
    card.SetPosition(300, 200, 0);
    // Lets the full card reach the screen first, so that there is something to erase.
    RunFor(200);

    card.NextFrame(true);
    EXPECT_FALSE(card.IsChanged()) << "only a part has changed";
    RunFor(100);
    EXPECT_TRUE(ShowsCard(300, 200, 30, {12, 12}));

    card.NextFrame(true);
    RunFor(100);
    EXPECT_TRUE(ShowsCard(301, 201, 30, {12, 12}));
}

TEST_P(AnimImages, BroadcastTheirHotSpotOnALeftPressWhereTheyAreOpaque) {
    SceneFile("yard").AddMovieAnim("card", Still(), MovieOf(cards_)).Save("hd/yard.lmr");
    Enter();
    Qx2DAnim& card = *QxNode::CreateAnim("card");
    const Overhearer overhearer(card, events_);
    const auto click = [&](platform::Point point, platform::MouseButton button) {
        platform::user::Click(point, button);
        RunFor(10);
        // The prefix also discards the scene's own button events, so that a click the anim ignores
        // gives an empty list.
        return events_.Take("Heard");
    };
    using enum platform::MouseButton;
    EXPECT_THAT(click({10, 10}, Left), IsEmpty());
    card.SetHotSpotID(77);
    EXPECT_THAT(click({10, 10}, Left), ElementsAre("Heard 77"));
    EXPECT_THAT(click({10, 10}, Right), IsEmpty());
    // This point lies in the card's transparent corner.
    EXPECT_THAT(click({2, 2}, Left), IsEmpty());
}

RUN_ON_EVERY_SCREEN(AnimImages);

class Anims : public FrameworkTest {
protected:
    void Add(const char* name, const Anim& anim) { file_.AddPictureAnim(name, anim, Cards({30, 90, 150})); }

    /// Enters the yard and places an anim, without the events of that.
    Qx2DAnim& Start(const char* name) {
        // Saves before entering, so whatever the anim needs must be in the file by now. Later
        // additions don't reach the disk.
        file_.Save("hd/yard.lmr");
        Enter();
        Qx2DAnim* anim = QxNode::CreateAnim(name);
        events_.Take();
        return *anim;
    }

    sample::DataFileWriter file_ = SceneFile("yard");
};

TEST_F(Anims, FixedFramesInWhichNothingChangesAreSleptThroughWithoutMovingAPicture) {
    Add("gate", Playing({{.image = 1}, {.image = 2, .duration = 50}, {.image = 3}}));
    file_.Save("hd/yard.lmr");
    Enter().SetFrameTime(16);
    Scene().SetTimingMode(LumoTimingMode::Fixed);
    const uint32_t start = platform::Ticks();
    Qx2DAnim& gate = *QxNode::CreateAnim("gate");
    // Frames come every 16 ms from the start, and each moves the anim on by 16 ms. The first starts it; 100 ms on,
    // the seventh after it changes the picture, with 12 ms left over; 38 ms on, the third after that; 90 ms on, the
    // sixth ends the sequence.
    std::vector<std::pair<uint32_t, int>> changes;
    int passes = 0;
    for (int shown = kBackgroundIndex; platform::TicksSince(start) < 400; ++passes) {
        RunPass();
        // The new index is assigned inside the call, so a change is entered once, with the time of
        // the pass that showed it.
        if (IndexAt(10, 10) != shown) changes.emplace_back(platform::TicksSince(start), shown = IndexAt(10, 10));
    }
    EXPECT_THAT(changes, ElementsAre(std::pair{16u, 30}, std::pair{128u, 90}, std::pair{176u, 150},
                                     std::pair{272u, int{kBackgroundIndex}}));
    EXPECT_THAT(events_.Take("AnimStopped"), ElementsAre("AnimStopped gate 0"));
    // Of the 25 frames, the loop woke for the four that change the picture, and for one more each 100 ms.
    EXPECT_LE(passes, 12);

    // A change between two frames is shown by the next, at 512 ms.
    RunFor(500 - platform::TicksSince(start));
    // Selected at 500 ms, between the frames at 496 and 512 ms. The limit of 1000 ms ends the loop
    // if the picture doesn't come back.
    gate.SetSequence(0, true);
    while (IndexAt(10, 10) != 30 && platform::TicksSince(start) < 1000) RunPass();
    EXPECT_EQ(platform::TicksSince(start), 512u);
}

TEST_F(Anims, ASequenceThatRunsOutHidesTheAnimUntilTheNextIsSelected) {
    Add("gate", Playing({{.image = 1}, {.image = 2, .duration = 400}, {.image = 3}}));
    Qx2DAnim& gate = Start("gate");
    const Overhearer overhearer(gate, events_);
    // The waits add up to 90, 210, 490 and 590 ms. The pictures change at 100 and 500 ms and the
    // sequence ends at 600, so three of the looks come 10 ms before a change.
    for (const auto& [milliseconds, index] : {std::pair{90, 30}, {120, 90}, {280, 90}, {100, 150}}) {
        RunFor(milliseconds);
        EXPECT_EQ(IndexAt(10, 10), index);
    }
    EXPECT_THAT(events_.Take(), IsEmpty());

    RunFor(1000);
    EXPECT_THAT(events_.Take(), ElementsAre("AnimStopped gate 0", "Heard -1000"));
    EXPECT_EQ(IndexAt(10, 10), kBackgroundIndex);
    EXPECT_TRUE(gate.IsStopped());

    gate.PauseAndHide();
    // The anim has been hidden twice, by running out and by the call above. Selecting a sequence
    // undoes both at once but leaves the pause.
    gate.SetSequence(0, true);
    RunFor(1000);
    EXPECT_EQ(IndexAt(10, 10), 30) << "shown however often it was hidden, but still paused";
    EXPECT_FALSE(gate.IsStopped());
}

TEST_F(Anims, AFrameSetsOffItsEventsInOrderAndAStopComesLast) {
    const QxFrameEvents everything{.cue = true,
                                   .stop = true,
                                   .playSound = "creak.WAV",
                                   .showAnim = {{"bird", 1}},
                                   .hideAnim = "bird",
                                   .startScript = "fly",
                                   .stopScript = "fly"};
    Add("gate", Playing({{.image = 1}, {.image = 2, .events = everything}, {.image = 3}}));
    Add("bird", {.sequences = {{.frames = Frames(1, 2)}, {.frames = Frames(2, 3)}}});
    file_.AddSound("creak", sample::WriteTone({}, 440, 500)).AddScript("fly", sample::ScriptAssembler().Wait(100));
    Qx2DAnim& gate = Start("gate");
    const Overhearer overhearer(gate, events_);

    // One step reaches the frame with the events. Showing the bird creates it, which logs its
    // sequence 0 before the requested 1. The sound is found although the frame names it with an
    // extension. The stop is listed second in the frame but is reported last, after the script has
    // started and stopped.
    EXPECT_TRUE(gate.NextFrame(true));
    EXPECT_THAT(events_.Take(),
                ElementsAre("AnimCue gate 0 1", "Heard -1001", "AnimSequenceSet bird 0", "AnimSequenceSet bird 1",
                            "ScriptStarting fly", "ScriptStopped fly", "AnimStopped gate 0", "Heard -1000"));
    EXPECT_TRUE(App().SoundStatus("creak"));
    // Hiding doesn't release the anim, so it can still be found.
    EXPECT_TRUE(QxNode::FindAnim("bird")->IsHidden());
    // The stopped anim stays on its second picture, index 90, and reports nothing more.
    RunFor(400);
    EXPECT_THAT(events_.Take(), IsEmpty());
    EXPECT_EQ(IndexAt(10, 10), 90);
}

TEST_F(Anims, ASequenceBringsItsDepthAndLoopingAndMayJumpToAnother) {
    Anim anim{.defaultDepth = 7,
              .sequences = {{.frames = {{.image = 1, .events = {.jump = 2}}, {.image = 2}}},
                            {.frames = {{.image = 1}, {.image = 2, .events = {.stop = true}}}},
                            {.loops = true, .depth = 40000, .frames = Frames(2, 3)},
                            {}}};
    Add("horse", anim);
    anim.keepsDepth = true;
    Add("rider", anim);
    Qx2DAnim& horse = Start("horse");
    EXPECT_EQ(horse.GetZ(), 7);

    // Sequence 0 jumps to sequence 2, which brings its own depth of 40000 in place of the default
    // 7.
    EXPECT_TRUE(horse.NextFrame(true));
    EXPECT_EQ(horse.GetZ(), 40000);
    // Sequence 2 loops, so a whole second passes without an AnimStopped entry.
    RunFor(1000);
    // Sequences run from 0 to 3. A number outside that range changes nothing and logs nothing.
    horse.SetSequence(4, true);
    horse.SetSequence(-1, true);
    EXPECT_THAT(events_.Take(), ElementsAre("AnimSequenceSet horse 2"));

    EXPECT_TRUE(horse.SetSequenceFrame(1, 1));
    EXPECT_TRUE(horse.IsStopped());
    // Sequence 3 has no frames and so no picture.
    horse.SetSequence(3, true);
    EXPECT_EQ(horse.GetCanvas(), nullptr);

    Qx2DAnim& rider = *QxNode::CreateAnim("rider");
    rider.SetPosition(0, 0, 3);
    rider.SetSequence(2, true);
    // The rider keeps its depth, so the 40000 of sequence 2 doesn't replace the 3 it was placed
    // at.
    EXPECT_EQ(rider.GetZ(), 3);
}

TEST_F(Anims, AnUntimedAnimStepsWithEveryUpdateAndIgnoresAResumeTooMany) {
    Add("flag", {.timed = false, .unchanged = true, .sequences = {{.loops = true, .frames = Frames(1, 3)}}});
    Qx2DAnim& flag = Start("flag");
    flag.SetPaused(false);
    // The first update starts the anim at frame 0 and the next two step it to 2, although no time
    // passes. A surplus resume that was counted would upset this.
    for (int update = 0; update < 3; ++update) flag.Update(0);
    EXPECT_EQ(flag.GetFrameIndex(), 2);
    EXPECT_TRUE(flag.IsUnchanged());
}

TEST_F(Anims, CenterOriginPlacesEveryFrameByItsMiddle) {
    Add("card", {.defaultDepth = 5, .images = {{3, 3}, {9, 9}}, .sequences = {{.frames = Frames(1, 2)}}});
    Qx2DAnim& card = Start("card");
    card.MoveBy(50, 50, 0);
    card.CenterOrigin();
    card.NextFrame(true);
    // The card is 20 by 12, so its middle is at (10, 6). Neither the move by 50 nor the second
    // image's offset of (9, 9) is left in the rectangle, while the depth stays 5.
    EXPECT_EQ(card.GetRect(), (LumoRect{-10, -6, 10, 6}));
    EXPECT_EQ(card.GetZ(), 5);
}

TEST_F(Anims, FramesThatShowEachOtherComeToAnEnd) {
    Add("ping", Still({.showAnim = {{"pong", 0}}}));
    Add("pong", Still({.showAnim = {{"ping", 0}}}));
    // Creating the anim sets off its first frame, which is enough to start the chain. The scene
    // ends up with one child for each name, however often they show each other.
    Start("ping");
    EXPECT_THAT(ReadLog(), HasSubstr("anims show each other without end"));
    EXPECT_EQ(Scene().GetChildren().GetCount(), 2U);
}

TEST_F(Anims, Format1PlaysRangesOfPicturesAtFifteenFramesASecond) {
    file_.Add(kQxAnimType, "old", sample::WriteFormat1AnimHeader({{7, 9}}));
    file_.AddCanvas("old_7", Cards({30})[0]).AddCanvas("old_9", Cards({150})[0]);
    Qx2DAnim& old = Start("old");
    EXPECT_THAT(ReadLog(), HasSubstr("Animation old is version 1 format.  You should convert it to version 2!\n"));
    old.Update(0);
    // At 15 frames a second a frame lasts 66.7 ms, so 66 ms are too few and one more brings the
    // second frame.
    old.Update(66);
    EXPECT_EQ(old.GetFrameIndex(), 0);
    old.Update(1);
    EXPECT_EQ(old.GetCanvas(), nullptr) << "picture 8 is missing";
    RunFor(500);
    EXPECT_THAT(events_.Take(), ElementsAre("AnimStopped old 0"));
    // Unlike the newer anims above, this one stays on its last picture when it runs out.
    EXPECT_EQ(IndexAt(10, 10), 150);

    LumoMemoryStream copy(file_.Write());
    QxDataBase database(copy);
    // Loads without an application, from the given database alone, and finds the entry although
    // the case of the name differs.
    const Qx2DAnim alone(nullptr, "OLD", nullptr, &database);
    EXPECT_EQ(alone.GetCanvas()->GetDataBase(), &database);
    EXPECT_EQ(alone.GetID(), database.Lookup(kQxAnimType, "old"));
}

TEST_F(Anims, WhatCannotBeLoadedIsAnErrorOrAnAnimWithoutSequences) {
    // A complete movie anim, which is stored below without its last byte.
    const Bytes whole = sample::WriteMovieAnim(Still(), MovieOf(Cards({30})));
    file_.Add(kQxAnimType, "newer", Hex("00000003"))
        .AddMovieAnim("no movie", Still(), Hex("'not a movie'"))
        .Add(kQxMovieAnimType, "long header", Hex("01000000 FFFFFFFF 00000002"))
        .Add(kQxMovieAnimType, "short movie", Bytes(whole.begin(), whole.end() - 1))
        .AddMovieAnim("few sizes", Playing(Frames(1, 2)), {MovieOf(Cards({30, 90})), {{4, 4}}})
        .Add(kQxAnimType, "bad picture", sample::WriteAnimHeader(Playing(Frames(1, 2))))
        .AddCanvas("bad picture_1", Cards({30})[0])
        .Add(kQxCanvasType, "bad picture_2", Hex("'junk'"))
        .AddMovieAnim("no images", {.hasImages = false, .sequences = Still().sequences}, Hex("'never read'"));
    // This call saves and opens the file, so it has to come before the loads below. An unknown
    // version gives an anim without sequences and not an error.
    EXPECT_EQ(Start("newer").GetSequenceCount(), 0);
    EXPECT_EQ(Qx2DAnim(&App(), "no movie").GetSequenceCount(), 0);
    // With no images declared, the movie bytes are passed over and the sequence is kept.
    EXPECT_EQ(Qx2DAnim(&App(), "no images").GetSequenceCount(), 1);
    for (const char* name : {"long header", "short movie", "few sizes", "bad picture"})
        EXPECT_TRUE(ErrorOf([&] { Qx2DAnim(&App(), name); })) << name;

    // Empties the log, so that the comparison below sees just the two messages of the loads that
    // follow.
    WriteText("log.txt", "");
    EXPECT_LUMO_ERROR(CantOpen, Qx2DAnim(&App(), "missing"));
    EXPECT_LUMO_ERROR(CantOpen, Qx2DAnim(nullptr, "newer"));
    EXPECT_EQ(ReadLog(), "Error: can't find animation missing.\nError: nothing to load animation from!\n");
}

TEST_F(Anims, TogetherTakeOnlySoMuchMemoryHoweverFewTheirBytes) {
    Bytes hugeMovie = MovieOf(Cards({30}));
    std::ranges::copy(Hex("00080000 00080000"), hugeMovie.begin() + 4);  // 2,048 pixels each way.
    file_.AddMovieAnim("huge", Still(), hugeMovie);
    Add("small", Still());
    Start("small");

    const auto copiesOf = [&](const char* name, size_t most) {
        std::list<Qx2DAnim> copies;
        // The count of `most` ends the loop if memory is not limited, and the expected error is
        // then missing. The list builds the anims in place and destroys them when the lambda
        // returns.
        EXPECT_LUMO_ERROR(OutOfMemory, while (copies.size() < most) copies.emplace_back(&App(), name));
        return copies.size();
    };
    // 2,048 by 2,048 pixels at 3 bytes make 12 MB, so 43 copies come to 516 MB and the 44th fails.
    EXPECT_EQ(copiesOf("huge", 50), 43U) << "of 12 MB each";
    // Small anims hit the limit as well, before 10,000 of them exist. So many fit only if the huge
    // ones were released.
    EXPECT_GT(copiesOf("small", 10'000), 8000U) << "the others have given their memory back";
}

TEST_F(Anims, OneThatOutlivesItsDataFileOnlyLosesItsPictures) {
    Add("card", Still());
    // Taken out of the scene, the anim isn't deleted along with the yard.
    Start("card").Unlink();
    Enter("stable");
    // The plain file made for this scene has no card, so the anim comes from the yard, whose
    // pictures are gone.
    EXPECT_EQ(QxNode::CreateAnim("card")->GetCanvas(), nullptr);
    // Updating and drawing the anim without a picture must get through as well.
    RunFor(100);
}

}  // namespace
