/*
 * Checks what a viewport paints: the order of elements, clipping, how much is repainted in each
 * mode, and how finished frames are presented. Small pictures of letters are placed in the world
 * and the target is read back after each frame. To see what was repainted, tests overwrite the
 * target with '?' between frames. The later tests turn to skipped and failed frames, update
 * requests, and the viewport's hold on its target.
 */
#include "engine/core/LumoNotifier.h"
#include "engine/core/LumoUpdateRegion.h"
#include "engine/scene/LumoRectElement.h"
#include "engine/scene/SceneFixture.h"
#include "engine/window/LumoDisplayCanvas.h"
#include "support/Errors.h"

namespace {

using LayerRendererTest = SceneFixture;

TEST_F(LayerRendererTest, DrawsByDepthWithNegativeChildrenBehindTheirParent) {
    ShowIn(9, 1);
    AddTo(world, {5, 0, 2}, Picture({"T.T"}));
    LumoElement& parent = AddTo(world, {2, 0, 1}, Picture({"PPP"}));
    AddTo(world, {2, 0, 0}, Picture({"fff"})).LinkToElementAndInvalidate(parent);
    AddTo(world, {-1, 0, -1}, Picture({"bb"})).LinkToElementAndInvalidate(parent);
    // Column 2 shows P because the child with depth -1 is drawn before its parent. The child with
    // depth 0 is drawn after the parent, and "T.T" lies over all of them with a gap that lets an f
    // through.
    EXPECT_EQ(Frame(), Art{"-bPPfTfT-"});

    parent.SetHidden(true);
    EXPECT_EQ(Frame(), Art{"-----T-T-"});
    // Hiding the parent took its children along. With this setting off they show by themselves,
    // still at positions relative to the parent.
    parent.SetChildrenFollowVisibility(false);
    EXPECT_EQ(Frame(), Art{"-bb-fTfT-"});
}

TEST_F(LayerRendererTest, TheOrderOfDrawingFollowsEachChangeOnItsOwn) {
    ShowIn(3, 1);
    LumoElement& parent = AddTo(world, {}, Picture({"PP"}));
    LumoElement& first = AddTo(world, {1, 0, 1}, Picture({"aa"}));
    LumoElement& second = AddTo(world, {2, 0, 0}, Picture({"b"}));
    parent.GetSorter().SetMode(LumoSortMode::None);
    first.LinkToElement(parent);
    second.LinkToElement(parent);
    // Without sorting, the children are drawn in the order they were linked, so the second covers
    // column 2 despite its lower depth.
    EXPECT_EQ(Frame(), Art{"Pab"});
    first.MoveBy(0, 0, -2);
    EXPECT_EQ(Frame(), Art{"PPb"}) << "even an unsorted child changes sides";
    first.MoveBy(0, 0, 2);
    Frame();
    parent.GetSorter().SetMode(LumoSortMode::ByZ);
    // Sorted by depth, first at 1 is drawn after second at 0 and takes column 2 back.
    EXPECT_EQ(Frame(), Art{"Paa"});

    world.SetPaused(true);
    AddTo(world, {0, 0, -1}, Picture({"u"}));
    // Passing true draws although the world is paused. The new element still stands last in the
    // list, so it covers the parent until a sort moves it behind.
    world.RenderFrame(true);
    EXPECT_EQ(ArtOf(*viewport.GetTarget()), Art{"uaa"}) << "a paused world is not sorted";
    world.SetPaused(false);
    EXPECT_EQ(Frame(), Art{"Paa"});
}

TEST_F(LayerRendererTest, ClipsToTheViewportAndTheClipRectangleOfTheWorld) {
    viewport.SetTarget(Picture({"######", "######", "######"}));
    // The rectangle reaches far beyond the target and is cut to it, as the last check shows.
    viewport.SetRect({1, 1, 99, 99});
    viewport.SetOrigin(10.9F, 20, 0);
    AddTo(world, {9, 19, 0}, Picture({"abc", "def"}));
    AddTo(world, {11, 21, 0}, Picture({"wxyz"})).SetClip(LumoRect{12, 0, 14, 1 << 30});
    // Kept in 16 bits, this position would wrap round to 10, the left edge of the view, and the
    // mark would appear.
    AddTo(world, {10 + 65536, 20, 0}, Picture({"!"}));
    EXPECT_EQ(Frame(), (Art{"######", "#ef---", "#--xy-"}));
    EXPECT_EQ(viewport.GetRect(), (LumoRect{1, 1, 6, 3}));
}

/// Writes over the target between frames; whatever is left of that was not repainted.
TEST_F(LayerRendererTest, EachModeRepaintsNoMoreThanItShould) {
    ShowIn(12, 1);
    LumoElement& mover = AddTo(world, {}, Picture({"mm"}));
    AddTo(world, {2, 0, -1}, Picture({"aaa"}));
    AddTo(world, {4, 0, -2}, Picture({"bbb"}));
    AddTo(world, {9, 0, 0}, Picture({"cc"}));
    // The mover goes from columns 0 and 1 to 1 and 2. ChangedElements repaints a, which the mover
    // touches, and also b, which touches only a; cc is out of reach. ChangedParts stops at the
    // mover's old and new place, columns 0 to 2.
    const std::pair<LumoRenderMode, std::string> cases[] = {{LumoRenderMode::Full, "-mmaabb--cc-"},
                                                            {LumoRenderMode::AllElements, "-mmaabb??cc?"},
                                                            {LumoRenderMode::ChangedElements, "-mmaabb?????"},
                                                            {LumoRenderMode::ChangedParts, "-mm?????????"}};
    for (const auto& [mode, expected] : cases) {
        world.SetLayerKey(mode);
        // Drawing the old position first gives each mode the same start, whatever the previous
        // case left behind.
        mover.SetPosition(0, 0, 0);
        Frame();
        viewport.GetTarget()->GetWorld()->FillRect(Ink('?'));
        mover.MoveBy(1, 0, 0);
        EXPECT_EQ(Frame(), Art{expected});
    }

    viewport.GetTarget()->GetWorld()->FillRect(Ink('?'));
    // The area counts from the element's corner and is cut to the element: it starts at its second
    // pixel, column 2, and the 9 spreads no further.
    mover.MarkAreaChanged({1, 0, 9, 9});
    EXPECT_EQ(Frame(), Art{"??m?????????"});
    // An element marked unchanged is drawn at its new place, but the place it left is not
    // repaired.
    mover.SetUnchanged(true);
    mover.MoveBy(5, 0, 0);
    EXPECT_EQ(Frame(), Art{"??m???mm????"});
}

TEST_F(LayerRendererTest, AFrameThatIsSkippedOrFailsIsMadeUpFor) {
    struct Faulty : LumoRectElement {
        void Paint(LumoGfxWorld&, int, int) override {
            // The exchange clears the flag before throwing, so exactly one painting fails and the
            // next goes through.
            if (std::exchange(fail, false)) throw LumoError(LumoErrorCode::OutOfMemory);
        }
        bool fail = false;
    };
    ShowIn(3, 1);
    world.SetLayerKey(LumoRenderMode::ChangedParts);
    auto& faulty = AddTo<Faulty>(world, {});
    faulty.SetSize(1, 1);
    AddTo(world, {2, 0, 1}, Picture({"a"}));
    Frame();

    world.SetPaused(true);
    // The change comes while frames are skipped. It must be remembered, since the later frame
    // repaints only what changed.
    world.SetBackground(std::make_unique<LumoColorBackground>(Ink('=')));
    EXPECT_EQ(Frame(), Art{"--a"});
    world.SetPaused(false);
    EXPECT_EQ(Frame(), Art{"==a"});

    faulty.fail = true;
    faulty.MarkChanged();
    EXPECT_LUMO_ERROR(OutOfMemory, Frame());
    viewport.GetTarget()->GetWorld()->FillRect(Ink('?'));
    // One pixel was marked, yet the whole target is painted: after a failure no part of it is
    // taken as valid.
    EXPECT_EQ(Frame(), Art{"==a"});
}

TEST_F(LayerRendererTest, RequestsArePresentedLatestFirstAndUniqueOnesOnce) {
    struct Display : LumoDisplayCanvas {
        void Present(const LumoShortRect* rect, const LumoUpdateRegion*) override { lefts.push_back(rect->left); }
        std::vector<int> lefts;
    } display;
    LumoUpdateRegion region;
    region.Add({0, 0, 1, 1});
    // Of two unique requests for the same canvas the earlier one stays and the later is dropped.
    // The third is not unique and, being the latest, is presented first.
    world.AddUpdateRequest({.canvas = &display, .rect = {1, 0, 9, 9}, .unique = true});
    world.AddUpdateRequest({.canvas = &display, .rect = {2, 0, 9, 9}, .unique = true});
    world.AddUpdateRequest({.canvas = &display, .rect = {3, 0, 9, 9}, .region = &region, .clearRegion = true});
    world.FlushUpdateRequests();
    EXPECT_EQ(display.lefts, (std::vector{3, 1}));
    EXPECT_TRUE(region.IsEmpty());
    EXPECT_FALSE(display.NeedsFullPresent());
}

TEST_F(LayerRendererTest, AViewportHoldsItsTargetUntilItDiesAndSaysSo) {
    struct Watcher : LumoSubscriber {
        void ListenToMessage(LumoMessage message, void* parameter) override { heard = {message, parameter}; }
        std::pair<LumoMessage, void*> heard;
    } watcher;
    LumoViewport::Notifier().AddSubscriber(&watcher);
    ShowIn(1, 1);
    // The target stays locked for as long as the viewport uses it, not just during a frame.
    const LumoGfxWorld& target = *viewport.GetTarget()->GetWorld();
    EXPECT_GT(target.GetLockCount(), 0);

    // The address is noted while the viewport still exists; afterwards it is compared and never
    // followed.
    const std::pair<LumoMessage, void*> expected{kViewportDestroyed, &viewport};
    delete &viewport;
    EXPECT_EQ(watcher.heard, expected);
    EXPECT_EQ(target.GetLockCount(), 0);
    EXPECT_TRUE(world.GetViewports().IsEmpty());
}

}  // namespace
