/*
 * Checks how the engine sees a Windows desktop: the one video mode it offers, the palette it
 * shares with the system, and how a colour turns into a raw pixel value. Where a test picks a
 * desktop, it does so before asking for the process-wide device, then compares the device's
 * answers with the platform's Screen. The pixel value tests need no device and work on palettes
 * and the global LumoUse565, which picks between the two 16-bit layouts.
 */
#include "engine/graphics/screen/LumoWinScreenDevice.h"

#include "engine/blit/LumoPixelState.h"
#include "engine/core/LumoScope.h"
#include "engine/graphics/Pictures.h"
#include "engine/graphics/screen/LumoPixelValue.h"
#include "platform/system/ProcessWide.h"

namespace {

using platform::PaletteUse;
using platform::PixelFormat;
using platform::Screen;

TEST(LumoWinScreenDevice, ListsTheDesktopAsItsOneMode) {
    const struct {
        PixelFormat desktop;
        int depth;
        uint32_t greenMask;
    } cases[] = {{PixelFormat::Indexed8, 8, 0}, {PixelFormat::Rgb565, 16, 0x07E0}, {PixelFormat::Rgb32, 32, 0xFF00}};
    for (const auto& c : cases) {
        platform::ShutDown();
        SetDesktop(c.desktop);
        LumoWinScreenDevice& device = GetScreenDevice();
        ASSERT_EQ(device.GetDrivers().size(), 1u);
        // Held by reference, because the mode must point back to this very driver and a copy would
        // have another address.
        const LumoScreenDriver& driver = device.GetDrivers().front();
        ASSERT_EQ(driver.modes.size(), 1u);
        const LumoVideoMode& mode = driver.modes[0];
        EXPECT_EQ(std::tuple(mode.flags, mode.width, mode.height, mode.depth, mode.greenMask, mode.driver),
                  std::tuple(LumoVideoMode::kDrawable, 640, 480, c.depth, c.greenMask, &driver));
        EXPECT_EQ(device.GetPaletteDriver().IsPaletteDevice(), c.depth == 8);
    }
}

TEST(LumoWinPaletteDriver, TakesTheStaticEntriesOnlyForLargePalettesAndGivesThemBack) {
    LumoPaletteDriver& driver = GetScreenDevice().GetPaletteDriver();
    // 236 colours and the 20 static entries of Windows make 256. Ten static entries sit at the low
    // end, so colour 0 shows at screen entry 10.
    const auto small = RandomPalette(1, 236);
    driver.SetPalette(*small);
    EXPECT_EQ(Screen::Get().GetPaletteUse(), PaletteUse::Static);
    EXPECT_EQ(Screen::Get().GetPalette()[10], small->GetColorTable()[0]);

    const auto full = RandomPalette(2);
    driver.SetPalette(*full);
    EXPECT_THAT(Screen::Get().GetPalette(), testing::ElementsAreArray(full->GetColorTable()));

    LumoPalette shown;
    driver.GetPalette(shown);
    EXPECT_TRUE(shown.Equals(*full));
    EXPECT_EQ(shown.GetStamp(), LumoPalette::kScreenStamp);

    // Replacing the device gives the static entries back. The reference in driver came from the
    // old device, so nothing below uses it.
    LumoWinScreenDevice::SetScreenDevice(std::make_unique<LumoWinScreenDevice>());
    EXPECT_EQ(Screen::Get().GetPaletteUse(), PaletteUse::Static);
}

TEST(LumoWinPaletteDriver, DoesNothingOnADeepScreen) {
    SetDesktop(PixelFormat::Rgb565);
    LumoPaletteDriver& driver = GetScreenDevice().GetPaletteDriver();
    driver.SetPalette(*RandomPalette(1));
    LumoPalette shown;
    driver.GetPalette(shown);
    EXPECT_EQ(shown.GetCount(), 0);
    EXPECT_EQ(driver.GetHPalette(), nullptr);
    EXPECT_EQ(Screen::Get().GetPaletteUse(), PaletteUse::Static);
}

TEST(LumoPixelValue, AColourBecomesTheValueAndTheColourThatDrawingGives) {
    const auto palette = MakePalette({kRed, kGreen, kBlue});
    const auto asked = LumoRGBColor::FromBytes(0x12, 0x37, 0xF0);
    // Below 8 bits the pixel sits at the high end of a byte, so index 2 is 0x20 at 4 bits. In 565
    // the channels shrink to 2, 13 and 30, which pack to 0x11BE and widen back to 0x10, 0x34 and
    // 0xF7. In 555 green becomes 6 instead.
    const struct {
        int depth;
        bool use565;
        uint32_t value;
        LumoRGBColor shown;
    } cases[] = {
        {1, true, 0x80, kLumoBlack},
        {4, true, 0x20, kBlue},
        {8, true, 2, kBlue},
        {16, true, 0x11BE, LumoRGBColor::FromBytes(0x10, 0x34, 0xF7)},
        {16, false, 0x08DE, LumoRGBColor::FromBytes(0x10, 0x31, 0xF7)},
        {24, true, 0xFFFFFFFF, asked},
        {32, true, 0x1237F0, asked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        const LumoScopedValue layout(LumoUse565, c.use565);
        // A fresh copy for each case, since the call overwrites the colour with the one that will
        // show.
        LumoRGBColor color = asked;
        EXPECT_EQ(LumoColorToPixelValue(color, palette.get(), c.depth), c.value);
        EXPECT_EQ(color, c.shown);
    }
}

TEST(LumoPixelValue, ConvertsBetweenPalettesAndDepths) {
    const auto from = MakePalette({kRed, kGreen, kBlue});
    const auto to = MakePalette({kBlue, kRed, kGreen});
    LumoRGBColor color;
    EXPECT_EQ(LumoConvertPixelValue(1, from.get(), to.get(), 8, 8, &color), 2u);
    EXPECT_EQ(color, kGreen);
    // At 4 bits the high nibble of the lowest byte counts: 0x2F gives index 2, blue.
    EXPECT_EQ(LumoConvertPixelValue(0xABCD2F, from.get(), nullptr, 4, 16), 0x001Fu);
    EXPECT_EQ(LumoConvertPixelValue(0xF800, nullptr, to.get(), 16, 4), 0x10u);
    // Pure green only in the 565 layout, so this line relies on LumoUse565 being true on entry.
    EXPECT_EQ(LumoConvertPixelValue(0x07E0, nullptr, nullptr, 16, 32), 0x00FF00u);
}

}  // namespace
