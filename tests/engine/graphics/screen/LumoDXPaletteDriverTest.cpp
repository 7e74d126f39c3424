/*
 * Sends palettes to the screen through the DirectDraw device's driver and checks which entries the
 * display ends up with, while the caller's palette stays equal to its former self. The device
 * needs LumoMainWindow, so that is set before the device is made.
 */
#include "engine/graphics/screen/LumoDXPaletteDriver.h"

#include "engine/core/LumoWindowState.h"
#include "engine/graphics/Pictures.h"
#include "engine/graphics/colour/LumoScreenTables.h"
#include "engine/graphics/screen/LumoDXScreenDevice.h"
#include "platform/display/Window.h"

namespace {

TEST(LumoDXPaletteDriver, ShowsBlackFirstWhereItCanAndLeavesThePaletteAsItCame) {
    platform::Window window({"test", platform::DefaultWindowProcedure}, "", 640, 480);
    const LumoScopedValue mainWindow(LumoMainWindow, &window);
    LumoWinScreenDevice::SetScreenDevice(std::make_unique<LumoDXScreenDevice>());
    LumoPaletteDriver& driver = GetScreenDevice().GetPaletteDriver();

    // A full palette with black last is shown with its first and last entries exchanged, unless
    // kKeepFirstEntry is given. If the last entry is not black, nothing moves. With 16 entries,
    // screen entry 0 is black and the last entry keeps its place.
    const struct {
        int count;
        LumoRGBColor last;
        uint32_t options;
        LumoRGBColor shownFirst, shownLast;
    } cases[] = {
        {256, kLumoBlack, 0, kLumoBlack, kRed},
        {256, kLumoBlack, LumoPaletteDriver::kKeepFirstEntry, kRed, kLumoBlack},
        {256, kBlue, 0, kRed, kBlue},
        {16, kBlue, 0, kLumoBlack, kBlue},
    };
    for (const auto& c : cases) {
        const auto palette = RandomPalette(1, c.count);
        palette->SetEntry(kRed, 0);
        palette->SetEntry(c.last, c.count - 1);
        const LumoPalette before(*palette);
        // Makes the screen tables valid first, so that the cleared flag below is the work of
        // SetPalette.
        LumoRebuildScreenTables();

        driver.SetPalette(*palette, c.options);
        EXPECT_EQ(platform::Screen::Get().GetPalette()[0], c.shownFirst.ToPlatform());
        EXPECT_TRUE(palette->Equals(before));
        EXPECT_FALSE(LumoScreenTablesValid);

        LumoPalette shown;
        driver.GetPalette(shown);
        EXPECT_EQ(shown.GetEntry(c.count - 1), c.shownLast);
        EXPECT_EQ(shown.GetEntry(1), before.GetEntry(1));
    }
}

}  // namespace
