/*
 * Checks how a region gathers rectangles, with RegionOf adding them one by one and RectsOf reading
 * them back in order. Add merges overlapping rectangles into their bounding box, while SetClipped
 * and AppendOffset leave overlaps alone. The order of the results is compared too.
 */
#include "engine/core/LumoUpdateRegion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Rects = std::vector<LumoShortRect>;

LumoUpdateRegion RegionOf(const Rects& rects) {
    LumoUpdateRegion region;
    for (const LumoShortRect& rect : rects) region.Add(rect);
    return region;
}

Rects RectsOf(const LumoUpdateRegion& region) { return {region.begin(), region.end()}; }

TEST(LumoUpdateRegion, AddMergesWhatOverlaps) {
    // The far edges are exclusive, so touching rectangles stay apart. A merged box is tested
    // again: {8, 8, 20, 20} misses {12, 0, 16, 4}, but its union with {0, 0, 10, 10} covers it.
    const struct {
        const char* name;
        Rects added, expected;
    } cases[] = {
        {"empty", {{5, 5, 5, 9}, {9, 9, 0, 0}}, {}},
        {"touching", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 10, 10}, {10, 0, 20, 10}}},
        {"bridged", {{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 0, 25, 10}}, {{0, 0, 30, 10}}},
        {"the box reaches an earlier rectangle and takes its place",
         {{12, 0, 16, 4}, {50, 50, 60, 60}, {0, 0, 10, 10}, {8, 8, 20, 20}},
         {{0, 0, 20, 20}, {50, 50, 60, 60}}},
        {"the box reaches a later rectangle and takes its place",
         {{0, 0, 10, 10}, {50, 50, 60, 60}, {12, 0, 16, 4}, {8, 8, 20, 20}},
         {{50, 50, 60, 60}, {0, 0, 20, 20}}},
        {"a chain of merges", {{0, 0, 4, 4}, {6, 0, 20, 2}, {18, 4, 22, 30}, {2, 3, 8, 6}}, {{0, 0, 22, 30}}},
    };
    for (const auto& test : cases) EXPECT_EQ(RectsOf(RegionOf(test.added)), test.expected) << test.name;
}

TEST(LumoUpdateRegion, ClippingAndAppendingDoNotMerge) {
    const LumoUpdateRegion source = RegionOf({{0, 0, 10, 10}, {40, 0, 50, 10}, {20, 0, 30, 10}});
    LumoUpdateRegion region = RegionOf({{70, 70, 80, 80}});

    // The old content is replaced, and the rectangle at 40 drops out because the clip ends at 25.
    region.SetClipped(source, {5, 2, 25, 20});
    EXPECT_EQ(RectsOf(region), (Rects{{5, 2, 10, 10}, {20, 2, 25, 10}}));
    EXPECT_TRUE(region.Intersects({9, 9, 12, 12}));
    EXPECT_FALSE(region.Intersects({10, 0, 20, 20}));

    region.AppendOffset(RegionOf({{0, 0, 10, 10}}), 1, 2);
    EXPECT_EQ(RectsOf(region), (Rects{{5, 2, 10, 10}, {20, 2, 25, 10}, {1, 2, 11, 12}}));
}

TEST(LumoShortRect, FarEdgesSaturateInsteadOfWrappingOntoTheScreen) {
    // Cut to 16 bits, these edges would become 0 and 10, a visible rectangle; saturated, both are
    // 32767 and nothing is left.
    EXPECT_TRUE(LumoShortRect::From({65536, 0, 65546, 10}).IsEmpty());
    EXPECT_EQ(LumoShortRect::From({-70000, 1, 70000, 2}), (LumoShortRect{-32768, 1, 32767, 2}));
    EXPECT_TRUE((LumoShortRect{0, 0, 10, 10}.Moved(65536, 0).IsEmpty()));
}

}  // namespace
