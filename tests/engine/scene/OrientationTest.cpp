/*
 * Checks angles in whole units, 16384 to the full turn: first the sine and arc tables against the
 * standard library, then the matrices built from three angles, then viewports that turn and fly.
 * Directions are compared with Between, which takes the shorter way round, so angles a full turn
 * apart count as equal.
 */
#include <cmath>
#include <numbers>

#include "engine/scene/SceneFixture.h"

namespace {

using OrientationTest = SceneFixture;

/// How far apart two directions are.
int Between(int a, int b) { return std::abs(LumoReduceAngle(a - b + kLumoHalfTurn) - kLumoHalfTurn); }

TEST(AngleTablesTest, AgreeWithTheLibraryAndAreExactAtTheQuarters) {
    const LumoAngleTables& tables = LumoAngleTables::Get();
    for (int angle = -kLumoFullTurn; angle <= kLumoFullTurn; angle += 16) {
        const double radians = angle * 2 * std::numbers::pi / kLumoFullTurn;
        const bool quarter = angle % kLumoQuarterTurn == 0;
        // The library misses zero at the quarters because pi is rounded (sin(pi) is about
        // 1.2e-16), so even exact table values need this small tolerance.
        ASSERT_NEAR(tables.Sine(angle), std::sin(radians), quarter ? 1e-15 : 1e-5) << angle;
        ASSERT_NEAR(tables.Cosine(angle), std::cos(radians), quarter ? 1e-15 : 1e-5) << angle;
        // The table is coarsest next to the axes.
        ASSERT_LE(Between(LumoAngleOf(tables.Sine(angle), tables.Cosine(angle)), angle), quarter ? 0 : 21) << angle;
    }
    // The sum or the squares of such arguments would overflow a float. Equal ones lie at an eighth
    // of a turn, 16384 / 8 = 2048.
    EXPECT_EQ(LumoAngleOf(3e38F, 3e38F), 2048);
    EXPECT_EQ(tables.ArcSine(-1), -4096);
    EXPECT_EQ(tables.ArcSine(0.5F), 1365);
    EXPECT_EQ(tables.arcCosine[0], 8192);

    for (const float wild : {NAN, INFINITY}) {
        EXPECT_EQ(LumoAngleOf(1, wild), 0);
        EXPECT_EQ(tables.ArcSine(wild), 0);
    }
    EXPECT_EQ(LumoAngleOf(0, 0), 0);
}

TEST_F(OrientationTest, TurnsAboutZThenXThenY) {
    Lumo3DOrientation& orientation = viewport.GetOrientation();
    orientation.SetAngles(0, 0, 4096);
    EXPECT_EQ(orientation.GetMatrix(), (Lumo3DOrientation::Matrix{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}));
    orientation.SetAngles(4096, 4096, 4096);
    // Each column tells where an axis goes. For x, the quarter about z gives -y, the one about x
    // then gives z, and the one about y gives -x.
    EXPECT_EQ(orientation.GetMatrix(), (Lumo3DOrientation::Matrix{{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}}));
    EXPECT_EQ(Lumo3DOrientation::AxisVector(LumoAxis::Z, 10, {0, 4096, 0}), (Lumo3DPoint{-10, 0, 0}));
    EXPECT_EQ(Lumo3DOrientation::AxisVector(LumoAxis::X, 2, {4096, 0, 4096}), (Lumo3DPoint{0, 0, 2}));
}

TEST_F(OrientationTest, SingleTurnsComeBackOutOfTheMatrix) {
    viewport.FromMatrix();
    for (const Lumo3DAngles given : {Lumo3DAngles{1000, 0, 0}, {-4096, 0, 0}, {0, 11000, 0}, {0, 0, 5000}}) {
        viewport.SetViewAngles(given.a, given.b, given.c);
        viewport.Update();
        const Lumo3DAngles derived = viewport.GetViewAngles();
        EXPECT_LE(Between(derived.a, given.a), 1);
        EXPECT_LE(Between(derived.b, given.b), 1);
        EXPECT_LE(Between(derived.c, -given.c), 1) << "the roll is reported with the opposite sign";
    }
}

TEST_F(OrientationTest, AViewportSpinsFreelyUntilItsOrientationFliesIt) {
    world.SetTimingMode(LumoTimingMode::EveryTurn);
    viewport.SetViewAngles(16385, -1, 0);
    viewport.GetSpin().SetSpeedPerSecond(1000, 1000, NAN);
    TurnAfter(0);
    TurnAfter(40);
    // 40 ms at 1000 a second add 40: 16385 + 40 wraps to 41, and -1 + 40 is 39. The NaN speed
    // leaves the third angle at 0.
    EXPECT_EQ(viewport.GetViewAngles(), (Lumo3DAngles{41, 39, 0}));

    viewport.FromMatrix();
    viewport.GetSpin().SetStepPerFrame(0, 4096, 0);
    viewport.GetOrientation().SetAxisSpeed(LumoAxis::Z, 1000);
    TurnAfter(10);
    TurnAfter(20);
    viewport.SetPaused(true);
    TurnAfter(30);
    EXPECT_EQ(viewport.GetViewAngles(), (Lumo3DAngles{0, 8192, 0}));
    // The spin comes before the flight in a frame: 10 units are flown at a quarter turn, where z
    // points to -x, then 20 at a half turn, where it points to -z. The paused turn adds nothing.
    EXPECT_EQ(viewport.GetOrigin(), (Lumo3DPoint{-10, 0, -20}));
}

}  // namespace
