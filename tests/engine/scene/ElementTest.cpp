/*
 * Checks how elements are ordered, placed, found, linked and tested for collision, mostly without
 * drawing. Orders are compared through ChildrenOf, which copies a container's child pointers so
 * that a list taken before a sort can be set against the one after it. The world from the fixture
 * serves as the root, and its sorter is called directly.
 */
#include <algorithm>
#include <cmath>
#include <random>

#include "engine/graphics/worlds/LumoMaskWorld.h"
#include "engine/scene/SceneFixture.h"

namespace {

using ElementTest = SceneFixture;

std::vector<LumoNode*> ChildrenOf(const LumoElementContainer& container) {
    return {container.GetChildren().begin(), container.GetChildren().end()};
}

// The expected order comes from the standard's stable algorithms. Values that are not numbers are
// split off first, since comparing them would break the ordering std::stable_sort relies on. Equal
// depths, including -0.0 and 0, must keep the order of insertion.
TEST_F(ElementTest, SortsAscendingAndStablyWithWhatIsNotANumberFirst) {
    std::mt19937 random(1);
    const float depths[] = {NAN, -3, -0.0F, 0, 1, 1e10F, INFINITY};
    for (int i = 0; i < 50'000; ++i) AddTo<LumoElement>(world, {0, 0, depths[random() % std::size(depths)]});
    std::vector<LumoNode*> expected = ChildrenOf(world);
    const auto numbers =
        std::stable_partition(expected.begin(), expected.end(), [](auto* n) { return std::isnan(n->GetZ()); });
    std::stable_sort(numbers, expected.end(), [](auto* a, auto* b) { return a->GetZ() < b->GetZ(); });

    world.GetSorter()->Sort();
    // Compared as one truth value, so a failure does not print 50,000 pointers twice.
    EXPECT_TRUE(ChildrenOf(world) == expected);
}

TEST_F(ElementTest, OnlyTheSortedCoordinateOrANewFarEdgeCallsForASort) {
    LumoDepthSorter& sorter = *world.GetSorter();
    auto& wide = AddTo(world, {0, 0, 0}, Blank(50, 1));
    auto& narrow = AddTo(world, {20, 0, 0}, Blank(10, 1));
    sorter.Sort();
    // The default order is by depth, so neither a sideways move nor setting the same canvas again
    // makes the sorter dirty.
    wide.MoveBy(1, 1, 0);
    wide.SetCanvas(wide.GetCanvas());
    EXPECT_FALSE(sorter.IsDirty());

    sorter.SetMode(LumoSortMode::ByX);
    // By far edge, narrow ends at 20 + 10 = 30 and wide at 1 + 50 = 51. A canvas of 40 later moves
    // narrow's edge to 60, behind wide.
    sorter.SetUsesFarEdge(true);
    sorter.Sort();
    EXPECT_THAT(ChildrenOf(world), testing::ElementsAre(&narrow, &wide));
    wide.MoveBy(0, 1, 1);
    EXPECT_FALSE(sorter.IsDirty());
    narrow.SetCanvas(Blank(40, 1));
    sorter.Sort();
    EXPECT_THAT(ChildrenOf(world), testing::ElementsAre(&wide, &narrow));
}

TEST_F(ElementTest, ChildrenFollowTheirParentAndRectanglesTruncateTowardZero) {
    auto& parent = AddTo<LumoElement>(world, {10, 20, 1});
    auto& child = AddTo(world, {-1.5F, 2, 3}, Blank(4, 5));
    child.LinkToElement(parent);
    parent.MoveBy(-9, 0.5F, 0);
    // The child now stands at 1 - 1.5 = -0.5 and 20.5 + 2 = 22.5. Truncation gives 0 and 22, and
    // the whole size is added after that, so the right edge is 4 and not 3.
    EXPECT_EQ(child.GetRect(), (LumoRect{0, 22, 4, 27}));
    EXPECT_EQ(child.GetRectF().right, 3.5F);
    viewport.SetOrigin(1.75F, 0.75F, 0);
    // The origin is subtracted before truncating: -0.5 - 1.75 = -2.25 gives -2, where truncating
    // both first would give -1.
    EXPECT_EQ(child.GetRectIn(viewport), (LumoRect{-2, 21, 2, 26}));

    parent.MoveBy(0, 0, 5);
    // The parent's depth is now 6, but the child still reports the earlier 1 + 3.
    EXPECT_EQ(child.GetAbsoluteZ(), 4) << "a change of depth alone recomputes nothing";
}

TEST_F(ElementTest, FindsByIDDepthFirst) {
    auto& first = AddTo<LumoElement>(world, {});
    auto& second = AddTo<LumoElement>(world, {});
    auto* plain = new LumoNode;
    plain->LinkToElement(first);
    second.SetID(7);
    plain->SetID(7);
    // Both nodes have the ID 7. The one inside the first element wins over the second element,
    // though it lies deeper.
    EXPECT_EQ(world.FindByID(7), plain);
    EXPECT_EQ(world.FindByID(8), nullptr);

    ShowIn(1, 1);
    EXPECT_EQ(Frame(), Art{"-"}) << "a plain node is not drawn";
}

TEST_F(ElementTest, ALooseContainerIsLeftFirstAndUnlinkingAgainIsHarmless) {
    LumoElementContainer container;
    LumoElement element;
    element.LinkToWorld(world);
    // A container outside the world can hold an element that also belongs to the world. Unlink
    // undoes one membership at a time, so the container is left first, then the world, and a third
    // call finds nothing to do.
    element.LinkToContainer(container);
    EXPECT_EQ(element.GetWorld(), &world);

    element.Unlink();
    EXPECT_TRUE(container.GetChildren().IsEmpty());
    EXPECT_THAT(ChildrenOf(world), testing::ElementsAre(&element));
    element.Unlink();
    element.Unlink();
    EXPECT_EQ(element.GetWorld(), nullptr);

    auto& inBoth = AddTo<LumoElement>(world, {});
    inBoth.LinkToContainer(container);
    // The destructor leaves both lists at once.
    delete &inBoth;
    EXPECT_TRUE(container.GetChildren().IsEmpty());
    EXPECT_TRUE(world.GetChildren().IsEmpty());
}

TEST_F(ElementTest, MasksCollideExactlyWhereTheyShareAPixel) {
    // Each mask has one pixel set, and all the padding of its rows.
    const auto makeMask = [](LumoCanvas& canvas, int width, LumoPoint solid) {
        canvas.SetWorld(std::make_unique<LumoMaskWorld>());
        canvas.CreatePixels(width, 3);
        const LumoPixelBuffer buffer = canvas.GetWorld()->GetBuffer();
        for (int y = 0; y < buffer.height; ++y) {
            std::fill_n(buffer.GetRow(y), buffer.rowBytes, 0);
            // The leftmost pixel is the highest bit of its byte. Bits from the width onward are
            // set on purpose: a test that read the padding would report false hits.
            for (int x = 0; x < buffer.rowBytes * 8; ++x)
                if (x >= width || LumoPoint{x, y} == solid) *buffer.GetAddress(x, y) |= 0x80 >> x % 8;
        }
    };
    LumoCanvas masks[2];
    makeMask(masks[0], 131, {123, 2});
    makeMask(masks[1], 93, {83, 1});
    LumoCanvasElement fixed, moving;
    fixed.SetHitMask(&masks[0]);
    EXPECT_FALSE(fixed.HitTestPixel(moving));
    moving.SetHitMask(&masks[1]);

    for (int y = -4; y < 5; ++y) {
        for (int x = -100; x < 140; ++x) {
            moving.SetPosition(x, y, 0);
            // The solid pixels meet at one offset only: 123 - 83 = 40 and 2 - 1 = 1. The loops
            // also cover positions where the masks do not overlap, and asking either element must
            // give the same answer.
            ASSERT_EQ(fixed.HitTestPixel(moving), x == 40 && y == 1) << x << ", " << y;
            ASSERT_EQ(moving.HitTestPixel(fixed), x == 40 && y == 1) << x << ", " << y;
        }
    }
}

}  // namespace
