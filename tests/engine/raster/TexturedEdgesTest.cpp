/*
 * Checks edge setup and the fixed-point helpers against worked values, integer division and the
 * blend tables. Setup cuts both vertices' y to whole rows and turns each interpolated value into a
 * ramp, a start and a step per row; At reads a ramp some steps from its start, while Step moves
 * the edge's x. Each test builds its own objects, so their order does not matter.
 */
#include <gmock/gmock.h>

#include <random>
#include <span>

#include "engine/blit/LumoBlendTables.h"
#include "engine/raster/textured/GouraudEdge.h"

namespace {

using namespace textured;

TEST(PerspectiveEdgeTest, WorkedValues) {
    PerspectiveEdge edge;
    // The y values are cut to rows 10 and 12, so changes are divided by 2, not by 1.1. With 23
    // fraction bits u steps by -0.5 x 2^23 / 2 = -2,097,152, and v by -7 / 2, truncated toward
    // zero to -3.
    edge.Setup({.x = 10, .y = 10.9f, .z = 0.125f, .u = 1.5f, .v = 7 * 0x1p-23f, .invW = 0.5f},
               {.x = 13, .y = 12, .z = 0.875f, .u = 1, .v = 0, .invW = 1});
    EXPECT_EQ(edge.firstRow, 10);
    EXPECT_EQ(edge.lastRow, 12);
    EXPECT_THAT(edge.ramps[kU], testing::FieldsAre(12'582'912, -2'097'152));
    EXPECT_THAT(edge.ramps[kV], testing::FieldsAre(7, -3));
    EXPECT_THAT(edge.ramps[kInvW], testing::FieldsAre(536'870'912, 268'435'456));
    edge.Step();
    EXPECT_EQ(edge.x, 11.5f);
    // Step leaves the ramp's start in place, so At(1) still counts from the first row: 0.125 +
    // 0.75 / 2 = 0.5, or 2^31 in 32 fraction bits.
    EXPECT_EQ(edge.ramps[kZ].At(1), 0x8000'0000);

    // Both ends truncate to row 0, so there are no rows to divide by. Setting up the same edge
    // again also shows that the earlier steps are replaced by zeros.
    edge.Setup({.x = 1, .y = -0.5f, .u = 1}, {.x = 9, .y = 0.5f, .z = 0.25f});
    EXPECT_EQ(edge.lastRow, edge.firstRow);
    EXPECT_THAT((std::array{edge.ramps[kU].step, edge.ramps[kZ].step}), testing::Each(0));
    EXPECT_EQ(edge.xStep, 0);
}

TEST(GouraudEdgeTest, LevelsFallShortOfTheLowerVertex) {
    for (const auto& [bits, expected] :
         {std::pair(5, std::array{31, 23, 15, 7}), std::pair(8, std::array{255, 191, 127, 63})}) {
        GouraudEdge edge;
        // Green falls from the top level to 0 over 4 rows. At 5 bits that is 7.75 a row, so the
        // levels 31, 23.25, 15.5 and 7.75 lose their fractions; the 0 belongs to row 4, which is
        // not drawn.
        edge.Setup({.y = 0, .diffuse = kLumoWhite}, {.y = 4, .diffuse = {0xFFFF, 0x00FF, 0}}, bits);
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(edge.ramps[int{kLight} + kDiffuseGreen].At(row) >> kLevelBits, expected[row]);
            EXPECT_EQ(edge.ramps[int{kLight} + kDiffuseRed].At(row) >> kLevelBits, expected[0]);
        }
    }
}

TEST(GouraudEdgeTest, EachChannelIsSpreadInItsOwnPlace) {
    GouraudEdge edge;
    edge.Setup({.y = 0, .diffuse = {0x1000, 0x2000, 0x3000}, .specular = {0x4000, 0x5000, 0x6000}},
               {.y = 3, .diffuse = {0xF000, 0x0800, 0x3000}, .specular = {0x0000, 0xFFFF, 0x6100}}, 8);
    // A level is the channel's top byte, and its step the change in 16 fraction bits over 3 rows, toward zero.
    constexpr struct {
        LightChannel channel;
        uint32_t value;
        // Red rises by 0xE0 levels: 224 x 65,536 / 3 is 4,893,354.67, cut to 4,893,354. The steps
        // all differ, so swapped channels would show.
        int32_t step;
    } kExpected[] = {
        {kDiffuseRed, 0x10 << kLevelBits, 4'893'354},    {kDiffuseGreen, 0x20 << kLevelBits, -524'288},
        {kDiffuseBlue, 0x30 << kLevelBits, 0},           {kSpecularRed, 0x40 << kLevelBits, -1'398'101},
        {kSpecularGreen, 0x50 << kLevelBits, 3'822'933}, {kSpecularBlue, 0x60 << kLevelBits, 21'845},
    };
    for (const auto& [channel, value, step] : kExpected) {
        const Ramp& ramp = edge.ramps[int{kLight} + channel];
        EXPECT_EQ(ramp.value, value) << channel;
        EXPECT_EQ(static_cast<int32_t>(ramp.step), step) << channel;
    }
}

TEST(FixedPointTest, DivisorGivesIntegerQuotientsAtAndBesideEveryMultiple) {
    std::mt19937 random(3);
    for (int divisor = 1; divisor < 40'000; ++divisor) {
        const int64_t multiple = static_cast<int64_t>(random()) / divisor * divisor;
        // Just below a multiple the quotient drops by one, so a slight rounding error shows. For
        // divisor 7 and multiple 21 the quotients are 2, 3, -3, -2 and 1.
        for (const int64_t dividend : {multiple - 1, multiple, -multiple, 1 - multiple, int64_t{divisor}})
            ASSERT_EQ(Divisor(divisor).Divide(dividend), dividend / divisor) << dividend << " / " << divisor;
    }
}

TEST(FixedPointTest, MixWeightsGiveTheBlendAndFogTables) {
    for (const auto tables :
         {std::span<const LumoChannelTable>(LumoBlendTable16), std::span<const LumoChannelTable>(LumoBlendTable32)}) {
        for (uint32_t level = 0; level < tables.size(); ++level) {
            // The last level is the denominator of the weights. The sum is shifted, not divided,
            // yet must match the table for each pair of 5-bit channels.
            const MixWeights weights = MixWeights::Of(level, tables.size() - 1);
            for (uint32_t a = 0; a < 32; ++a)
                for (uint32_t b = 0; b < 32; ++b)
                    ASSERT_EQ((a * weights.own + b * weights.other) >> MixWeights::kFractionBits, tables[level][a][b]);
        }
    }
}

}  // namespace
