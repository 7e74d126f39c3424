/*
 * Checks that hiding the cursor nests, and that the pointer device gives the right position both
 * in its plain mode and in its relative mode, where movements are added up inside bounds. The
 * tests move the platform's pointer directly and run the periodicals before they read the
 * position. The device is one shared object, and so is the flag for the background, which a scoped
 * value sets for the rest of a test.
 */
#include "engine/window/LumoPointerDevice.h"

#include <gtest/gtest.h>

#include "engine/core/LumoPeriodical.h"
#include "engine/core/LumoScope.h"
#include "engine/core/LumoWindowState.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/window/LumoCursor.h"
#include "platform/display/Input.h"

namespace {

LumoPoint MoveMouseTo(int x, int y) {
    platform::user::MovePointer({x, y});
    LumoPeriodical::RunAll();
    return LumoPointerDevice::GetCurrent().GetPosition();
}

TEST(LumoCursor, HidesNestAndSpareShowsAreIgnored) {
    for (int round = 0; round < 2; ++round) {
        LumoHideCursor();
        LumoHideCursor();
        LumoShowCursor();
        EXPECT_FALSE(platform::IsCursorVisible());
        LumoShowCursor();
        EXPECT_TRUE(platform::IsCursorVisible());
        // This show has no hide to undo. If it counted, the two hides and one show of the second
        // round would already leave the cursor visible.
        LumoShowCursor();
    }
}

TEST(LumoPointerDevice, ReadsTheMouseAndMovesItOnlyInTheForeground) {
    LumoPointerDevice& device = LumoPointerDevice::GetCurrent();
    platform::user::PressButton(platform::MouseButton::Right);
    EXPECT_FALSE(device.IsButtonDown());
    platform::user::PressButton(platform::MouseButton::Left);
    EXPECT_TRUE(device.IsButtonDown());

    device.SetPosition({30, 40});
    const LumoScopedValue inactive(LumoAppInactive, true);
    // Ignored in the background, so the cursor stays at 30, 40. The offset is added when the
    // position is read: 30 + 2 and 40 - 3.
    device.SetPosition({1, 1});
    device.SetOffset({2, -3});
    EXPECT_EQ(device.GetPosition(), (LumoPoint{32, 37}));
}

TEST(LumoRelativeMouse, AddsUpMovementsInsideItsBounds) {
    LumoPointerDevice& device = LumoPointerDevice::GetCurrent();
    device.StartRelative({100, 100, 1101, 200});
    EXPECT_FALSE(platform::IsCursorVisible());
    // The position starts in the middle of the bounds, at 600, 150. The cursor went from the
    // screen's middle, 320, 240, by 10 and -5.
    EXPECT_EQ(MoveMouseTo(330, 235), (LumoPoint{610, 145}));

    // At the screen's edge the cursor goes back to the middle, and the position carries on.
    EXPECT_EQ(MoveMouseTo(639, 0), (LumoPoint{919, 100}));
    EXPECT_EQ(platform::GetCursorPosition(), (platform::Point{320, 240}));
    // The sum would be 919 + 318 = 1237, but the right bound is exclusive, so it stops at 1100.
    EXPECT_EQ(MoveMouseTo(638, 245), (LumoPoint{1100, 105}));

    device.SetRelativeBounds({0, 0, 50, 500});
    EXPECT_EQ(device.GetPosition(), (LumoPoint{49, 105}));
    // Starting again while already started keeps the position and only clamps it. It also adds no
    // second hide, since one StopRelative brings the cursor back.
    device.StartRelative({0, 0, 640, 100});
    EXPECT_EQ(device.GetPosition(), (LumoPoint{49, 99}));
    GetScreenDevice().Broadcast(kDisplayModeSet);
    EXPECT_EQ(device.GetPosition(), (LumoPoint{320, 50}));

    device.StopRelative();
    EXPECT_TRUE(platform::IsCursorVisible());
}

TEST(LumoRelativeMouse, DoesNotDriftWhileTheCursorRestsAtAnEdgeInTheBackground) {
    LumoPointerDevice::GetCurrent().StartRelative({0, 0, 5000, 5000});
    const LumoScopedValue inactive(LumoAppInactive, true);
    const LumoPoint position = MoveMouseTo(0, 0);
    // The same point again is no movement. Were the cursor put back in the middle meanwhile, this
    // would count as another 320 to the left and 240 up.
    EXPECT_EQ(MoveMouseTo(0, 0), position);
}

}  // namespace
