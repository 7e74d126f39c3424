/*
 * Checks how palettes, drawing and mode changes reach the one screen that Screen::Get() returns.
 * Logical palettes go through a context to the screen's palette, while drawing and palette changes
 * mark areas of the frame buffer as changed. The screen keeps its state between calls, so the
 * steps within a test build on each other and cannot be reordered.
 */
#include "platform/drawing/Screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/drawing/DeviceContext.h"

namespace platform {
namespace {

std::vector<Color> MakeRamp(int count) {
    std::vector<Color> colors;
    for (int i = 0; i < count; ++i) colors.push_back({static_cast<uint8_t>(i), 1, 2});
    return colors;
}

// Returns a copy, so a palette saved before a change can be compared with the one shown after it.
std::vector<Color> GetShown() { return {Screen::Get().GetPalette().begin(), Screen::Get().GetPalette().end()}; }

int Realize(DeviceContext context, const std::vector<Color>& colors) {
    context.SelectPalette(std::make_shared<LogicalPalette>(colors));
    return context.RealizePalette();
}

TEST(ScreenTest, RealizingSparesTheStaticColoursUnlessTheyAreGivenUp) {
    const std::vector<Color> desktop = GetShown(), ramp = MakeRamp(256);
    std::vector<Color> between = desktop;
    // The first ten and last ten entries stay as they are, which leaves 256 - 20 = 236 places for
    // the start of the ramp.
    std::copy_n(ramp.begin(), 236, between.begin() + 10);
    EXPECT_EQ(Realize(DeviceContext::ForScreen(), ramp), 236);
    EXPECT_EQ(GetShown(), between);
    EXPECT_EQ(Realize(DeviceContext::ForScreen(), GetShown()), 256);
    EXPECT_EQ(GetShown(), between);

    EXPECT_EQ(Screen::Get().SetPaletteUse(PaletteUse::NoStatic), PaletteUse::Static);
    EXPECT_EQ(Realize(DeviceContext::ForScreen(), ramp), 256);
    EXPECT_EQ(GetShown(), ramp);

    Screen::Get().SetPaletteUse(PaletteUse::Static);
    // The static entries are back at both ends, while 10 to 245 keep the ramp at its own
    // positions: entry 10 is ramp[10], not ramp[0] as after the first realizing.
    for (const int index : {0, 9, 10, 245, 246, 255})
        EXPECT_EQ(GetShown()[index], index < 10 || index > 245 ? desktop[index] : ramp[index]);
}

TEST(ScreenTest, RealizingDoesNothingOffScreenOnAnExclusivePaletteOrOnADeepScreen) {
    const std::vector<Color> desktop = GetShown();
    Bitmap memory;
    EXPECT_EQ(Realize(DeviceContext(memory), MakeRamp(256)), 0);
    Screen::Get().SetPaletteExclusive(true);
    EXPECT_EQ(Realize(DeviceContext::ForScreen(), MakeRamp(256)), 0);
    // Lifted before the mode changes, so that the next 0 is due to the deep format alone.
    Screen::Get().SetPaletteExclusive(false);
    ASSERT_FALSE(Screen::Get().SetMode({64, 48, PixelFormat::Rgb565}));
    EXPECT_EQ(Realize(DeviceContext::ForScreen(), MakeRamp(256)), 0);
    EXPECT_EQ(GetShown(), desktop);
}

TEST(ScreenTest, ReportsWhatChanged) {
    Screen& screen = Screen::Get();
    Bitmap& frame = screen.GetFrameBuffer();
    DeviceContext window = DeviceContext::ForWindow(100, 50);
    EXPECT_EQ(frame.TakeChangedArea(), (Rect{0, 0, 640, 480}));

    // x = 100 is just outside the window though well inside the frame. Neither this nor setting
    // the colours already shown marks a change.
    window.SetPixel({100, 0}, kWhite);
    screen.SetPalette(0, GetShown());
    EXPECT_FALSE(frame.HasChanged());

    window.DrawRectangle({90, 40, 200, 200});
    window.Copy({5, 20}, window, {90, 40, 92, 42});
    // One rectangle around both: the drawing, cut by the window to {90, 40, 100, 50}, and the copy
    // at {5, 20, 7, 22}.
    EXPECT_EQ(frame.TakeChangedArea(), (Rect{5, 20, 100, 50}));

    // Only the first colour has a place, at entry 255. Any pixel may use a changed entry, so the
    // whole frame counts as changed.
    screen.SetPalette(255, MakeRamp(2));
    EXPECT_EQ(frame.TakeChangedArea(), (Rect{0, 0, 640, 480}));
    EXPECT_EQ(window.GetPixel({95, 45}), MakeRamp(1)[0]);
}

TEST(ScreenTest, AContextFollowsTheModeAndABadModeChangesNothing) {
    DeviceContext context = DeviceContext::ForScreen();
    const ScreenMode mode{800, 600, PixelFormat::Rgb32};
    ASSERT_FALSE(Screen::Get().SetDesktop(mode));
    // The context is older than the mode, yet reaches the last pixel of the new frame.
    context.SetPixel({799, 599}, Color{1, 2, 3});

    EXPECT_EQ(Screen::Get().SetDesktop({0, 600}), std::errc::invalid_argument);
    EXPECT_EQ(Screen::Get().SetMode({640, 40000}), std::errc::invalid_argument);
    EXPECT_EQ(Screen::Get().GetDesktop(), mode);
    EXPECT_EQ(Screen::Get().GetMode(), mode);
    EXPECT_EQ(Screen::Get().GetFrameBuffer().GetValue(799, 599), 0x010203u);
}

}  // namespace
}  // namespace platform
