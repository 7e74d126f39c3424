/*
 * Checks what QxWinPaletteDriver puts into the system palette, what it reads back and what it
 * restores when it is destroyed. On a desktop deeper than 8 bits its calls must change neither the
 * palette passed in nor the log.
 */
#include "framework/application/QxWinPaletteDriver.h"

#include <gmock/gmock.h>

#include "engine/graphics/colour/LumoPalette.h"
#include "support/Files.h"

namespace {

using platform::Color;
using platform::Screen;

constexpr Color kRed{255, 0, 0};

void MakeRed(LumoPalette& palette, size_t count) { palette.SetEntries(std::vector(count, LumoRGBColor::From(kRed))); }

TEST(QxWinPaletteDriverTest, AnimatesAllButBlackAndWhiteAndRestoresTheDesktop) {
    Screen& screen = Screen::Get();
    // A copy is needed, since the driver is about to change the screen's own entries.
    const std::vector desktop(screen.GetPalette().begin(), screen.GetPalette().end());
    const Color menu = screen.GetSystemColor(platform::SystemColor::Menu);
    {
        // The driver lives in this block only, so the checks after it see what its destructor has
        // put back.
        QxWinPaletteDriver driver;
        LumoPalette palette;
        driver.SetPalette(palette);
        EXPECT_EQ(ReadLog(), "");

        MakeRed(palette, 3);
        driver.SetPalette(palette);
        // Entry 0 stays black although the palette has red there, entries 1 and 2 turn red, and
        // entry 3, past the three colours given, keeps {3, 3, 3}.
        EXPECT_THAT(screen.GetPalette().first(4), testing::ElementsAre(platform::kBlack, kRed, kRed, Color{3, 3, 3}));
        EXPECT_EQ(ReadLog(), "RealizePalette: 256 colors realized.\n");

        MakeRed(palette, 256);
        driver.SetPalette(palette);
        // Black and white are forced on the screen alone; the caller's palette still begins with
        // red.
        EXPECT_EQ(palette.GetColorTable().front(), kRed);
        LumoPalette readBack;
        driver.GetPalette(readBack);
        EXPECT_THAT(readBack.GetColorTable(), testing::ElementsAreArray(screen.GetPalette()));
        EXPECT_THAT(screen.GetPalette().last(2), testing::ElementsAre(kRed, platform::kWhite));
        screen.SetSystemColor(platform::SystemColor::Menu, kRed);
    }
    EXPECT_THAT(screen.GetPalette(), testing::ElementsAreArray(desktop));
    EXPECT_EQ(screen.GetPaletteUse(), platform::PaletteUse::Static);
    EXPECT_EQ(screen.GetSystemColor(platform::SystemColor::Menu), menu);
}

TEST(QxWinPaletteDriverTest, DoesNothingOnADeepDesktop) {
    ASSERT_FALSE(Screen::Get().SetDesktop({.format = platform::PixelFormat::Rgb565}));
    QxWinPaletteDriver driver;
    LumoPalette palette;
    MakeRed(palette, 2);
    driver.SetPalette(palette);
    driver.GetPalette(palette);
    EXPECT_THAT(palette.GetColorTable(), testing::ElementsAre(kRed, kRed));
    EXPECT_EQ(driver.GetHPalette(), nullptr);
    EXPECT_EQ(ReadLog(), "");
}

}  // namespace
