/*
 * Checks the display window together with its canvas, whose back buffer is only as large as the
 * area to be redrawn. Most tests build a WindowedApplication, change its display and then look at
 * the back buffer's place, the pixels on the screen or the global pointers. The display sets
 * LumoCurrentTarget and LumoMainWindow while it lives and puts them right when it goes. Changes of
 * the display mode reach it as broadcasts of the screen device: first the one for leaving, then
 * the one with the new size.
 */
#include "engine/window/LumoWinDisplay.h"

#include "engine/core/LumoUpdateRegion.h"
#include "engine/graphics/Pictures.h"
#include "engine/graphics/screen/LumoDisplaySize.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/window/WindowedApplication.h"
#include "support/Errors.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The world's own bounds do not say where it lies, so its origin is added to get an area in the
// window's coordinates.
LumoRect AreaOf(LumoGfxWorld& world) { return world.GetBounds().Moved(world.GetOriginX(), world.GetOriginY()); }

LumoRGBColor Shown(int x, int y) { return LumoRGBColor::From(*platform::DeviceContext::ForScreen().GetPixel({x, y})); }

TEST(LumoWinDisplay, NeedsTheStartInformation) {
    EXPECT_LUMO_ERROR(NoStartInfo, LumoWinDisplay(nullptr, std::make_unique<LumoDisplayCanvas>(), "Early"));
    EXPECT_EQ(LumoMainWindow, nullptr);
}

TEST(LumoWinDisplay, MovesToTheCopyOfAPaletteThatIsDestroyed) {
    WindowedApplication application;
    auto palette = std::make_unique<LumoPalette>();
    // Kept only to compare addresses, and never dereferenced once the palette is gone. The display
    // uses the caller's palette itself as long as that lives, and changes to a copy with the same
    // 3 entries when it is destroyed.
    const LumoPalette* original = palette.get();
    palette->SetCount(3);
    application.display->SetPalette(palette.get());
    ASSERT_EQ(application.display->GetPalette(), original);
    palette.reset();
    ASSERT_NE(application.display->GetPalette(), original);
    EXPECT_EQ(application.display->GetPalette()->GetCount(), 3);
}

TEST(LumoWinDisplay, IsTheMainWindowAndTheCurrentTargetWhileItLives) {
    WindowedApplication application;
    EXPECT_EQ(LumoCurrentTarget, application.display.get());
    EXPECT_EQ(LumoMainWindow, &application.display->GetWindow());
    EXPECT_EQ(application.display->GetWorldFlags(), 2053u);
    EXPECT_EQ(LumoPixelLock(*application.display).GetBuffer().pixels, nullptr);
    {
        const LumoWorldLock outer(*application.display);
        const platform::DeviceContext* context = application.display->GetHandle();
        // This lock ends with the statement, yet the handle stays, because the outer lock still
        // holds it. Both give the same context.
        EXPECT_EQ(LumoContextLock(*application.display).GetContext(), context);
        EXPECT_NE(application.display->GetHandle(), nullptr);
    }
    EXPECT_EQ(application.display->GetHandle(), nullptr);

    platform::user::Activate(false);
    application.Pump();
    // The display is destroyed while the application is in the background. It clears
    // LumoAppInactive as well, so that the flag does not outlive the window it was about.
    application.display.reset();
    EXPECT_EQ(LumoCurrentTarget, &application);
    EXPECT_EQ(LumoMainWindow, nullptr);
    EXPECT_FALSE(LumoAppInactive);
}

TEST(LumoWinDisplay, FollowsTheModeAndKeepsThatToItself) {
    WindowedApplication application;
    LumoDisplayCanvas& canvas = application.display->GetCanvas();
    canvas.IncludeRect({0, 0, 100, 100});
    canvas.ClearFullPresent();

    LumoDisplaySize size{800, 600};
    GetScreenDevice().Broadcast(kDisplayModeLeaving);
    // Leaving a mode gives up the back buffer altogether. The new mode makes one of width 1, not
    // 100: what was dirty before is forgotten, and a full present is asked for instead.
    EXPECT_EQ(canvas.GetWorld()->GetWidth(), 0);
    GetScreenDevice().Broadcast(kDisplayModeSetWithSize, &size);
    EXPECT_EQ(application.display->GetWindow().GetHeight(), 600);
    EXPECT_EQ(canvas.GetWidth(), 800);
    EXPECT_EQ(canvas.GetWorld()->GetWidth(), 1);
    EXPECT_TRUE(canvas.NeedsFullPresent());
    EXPECT_THAT(application.TakeTargeted(), IsEmpty());
}

TEST(LumoDisplayCanvas, TheBackBufferCoversTheDirtyRectangle) {
    WindowedApplication application;
    LumoDisplayCanvas& canvas = application.display->GetCanvas();
    canvas.IncludeRect({10, 10, 20, 20});
    canvas.GetWorld()->Lock();
    canvas.GetWorld()->Lock();
    // The back buffer grows to hold both rectangles: left 10, top 5, right 40, bottom 20. It is
    // locked twice at this moment, and the count of 2 has to survive the change.
    canvas.IncludeRect({30, 5, 40, 15});
    EXPECT_EQ(AreaOf(*canvas.GetWorld()), (LumoRect{10, 5, 40, 20}));
    EXPECT_EQ(canvas.GetWorld()->GetLockCount(), 2);
    canvas.GetWorld()->ForceUnlock();

    canvas.ClearFullPresent();
    // This lies wholly inside the area covered already, so no full present is needed.
    canvas.IncludeRect({10, 5, 40, 6});
    EXPECT_FALSE(canvas.NeedsFullPresent());

    // Clipped to the window of 640 by 480, and clipped again by UpdateSize once the window is only
    // 620 wide.
    canvas.SetDirtyRect({600, 400, 700, 500});
    EXPECT_EQ(AreaOf(*canvas.GetWorld()), (LumoRect{600, 400, 640, 480}));
    application.display->GetWindow().Resize(620, 480);
    canvas.UpdateSize();
    EXPECT_EQ(AreaOf(*canvas.GetWorld()), (LumoRect{600, 400, 620, 480}));

    // Starts exactly at the right edge, 620, so clipping leaves nothing. The back buffer then
    // keeps a size of 1 by 1 rather than 0.
    canvas.SetDirtyRect({620, 0, 700, 10});
    EXPECT_TRUE(canvas.GetDirtyRect().IsEmpty());
    EXPECT_EQ(canvas.GetWorld()->GetBounds(), (LumoRect{0, 0, 1, 1}));
}

TEST(LumoDisplayCanvas, PresentsTheRegionOrElseTheRectangleOrElseAll) {
    SetDesktop(platform::PixelFormat::Rgb32);
    WindowedApplication application;
    LumoDisplayCanvas& canvas = application.display->GetCanvas();
    // Only columns 101 to 104 of row 50 are in the back buffer, so the pixels at 100 and 105 must
    // stay white whatever is presented.
    canvas.IncludeRect({101, 50, 105, 51});
    const auto show = [&](LumoRGBColor color, const LumoShortRect* rect, const LumoUpdateRegion* region) {
        canvas.GetWorld()->FillRect(color);
        canvas.Present(rect, region);
        return std::vector{Shown(100, 50), Shown(101, 50), Shown(102, 50),
                           Shown(103, 50), Shown(104, 50), Shown(105, 50)};
    };
    const LumoShortRect rect{103, 0, 200, 200};
    LumoUpdateRegion region;
    region.Add({0, 0, 102, 200});
    region.Add({104, 50, 105, 51});
    EXPECT_THAT(show(kRed, nullptr, nullptr), ElementsAre(kLumoWhite, kRed, kRed, kRed, kRed, kLumoWhite));
    EXPECT_THAT(show(kGreen, &rect, nullptr), ElementsAre(kLumoWhite, kRed, kRed, kGreen, kGreen, kLumoWhite));
    // The whole buffer is blue, but the region decides alone and the rectangle is ignored: column
    // 101 lies in its first part and 104 in its second. Column 102 still shows the red of the
    // first call and 103 the green of the second, since presenting leaves all other pixels as they
    // were.
    EXPECT_THAT(show(kBlue, &rect, &region), ElementsAre(kLumoWhite, kBlue, kRed, kGreen, kBlue, kLumoWhite));
}

}  // namespace
