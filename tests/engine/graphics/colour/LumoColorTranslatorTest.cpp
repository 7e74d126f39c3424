/*
 * Checks how colours are turned into palette indices, through a palette's own tables and through
 * the global tables of the palette on show. LumoSelectRasterBuffers leads to both: given a palette
 * it returns that palette's translator, and given null it brings the screen tables up to date.
 */
#include "engine/graphics/colour/LumoColorTranslator.h"

#include "engine/graphics/Pictures.h"
#include "engine/graphics/colour/LumoScreenTables.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"

namespace {

TEST(LumoColorTranslator, EveryColourGetsOneOfItsNearestEntries) {
    const auto palette = RandomPalette(1, 40);
    const LumoColorTranslator& translator = LumoSelectRasterBuffers(palette.get());
    for (int color = 0; color < 0x8000; ++color) {
        const auto distance = [&](int index) {
            const LumoRGBColor entry = palette->GetEntry(index);
            // Channels are compared at 4 bits: a 5-bit channel is halved and a byte divided by 16,
            // so 0x7C00 has red 31 / 2 = 15. Ties are allowed, hence the ASSERT_LE below.
            return std::max({std::abs(entry.Red() / 16 - color / 1024 / 2),
                             std::abs(entry.Green() / 16 - color / 32 % 32 / 2),
                             std::abs(entry.Blue() / 16 - color % 32 / 2)});
        };
        const int chosen = translator.GetColorTable555()[color];
        ASSERT_LT(chosen, 40);
        for (int other = 0; other < 40; ++other) ASSERT_LE(distance(chosen), distance(other)) << color;
    }
}

TEST(LumoColorTranslator, TiesFollowTheScanFromThePreviousWinner) {
    // The first exact match ends the scan. Otherwise the entry scanned last wins, so that equals take turns.
    const auto palette = MakePalette({kLumoBlack, kLumoBlack, kLumoBlack});
    palette->BuildInverseTable();
    // Cell 0 is exact and takes entry 0. Cell 1 scans 0, 1, 2 and ends on 2; cell 2 scans 2, 0, 1
    // and ends on 1; cell 3 scans 1, 2, 0 and ends on 0.
    EXPECT_THAT(std::span(palette->GetInverseCube()).first(5), testing::ElementsAre(0, 2, 1, 0, 2));
}

TEST(LumoColorTranslator, FollowsThePalettesCount) {
    const auto palette = MakePalette({kLumoBlack});
    LumoSelectRasterBuffers(palette.get());
    palette->SetCount(2);
    // The entry added at index 1 is white. A table kept from the one-entry palette would still
    // answer 0.
    EXPECT_EQ(LumoSelectRasterBuffers(palette.get()).Translate(kLumoWhite), 1);
    palette->SetCount(1);
    EXPECT_EQ(LumoSelectRasterBuffers(palette.get()).Translate(kLumoWhite), 0);
}

TEST(LumoColorTranslator, SwappingEntriesRewritesBothTables) {
    const auto palette = MakePalette({kRed, kGreen, kBlue});
    palette->BuildInverseTable();
    palette->SwapEntries(0, 2);
    EXPECT_EQ(palette->Translate(kRed), 2);
    EXPECT_EQ(palette->Translate(kGreen), 1);
    // Blue has moved from 2 to 0, and 0x001F is full blue with 5 bits a channel. Translator
    // entries hold 5-bit channels too, so full is 31.
    EXPECT_EQ(palette->GetColorTable555()[0x001F], 0);
    EXPECT_EQ(palette->GetTranslatorEntries()[0].blue, 31);
}

TEST(LumoScreenTables, FollowThePaletteThatIsShown) {
    // The second index shows that tables left from the first palette are not used again.
    for (const int index : {17, 200}) {
        const auto palette = MakePalette(std::vector(256, kBlue));
        palette->SetEntry(kRed, index);
        GetScreenDevice().GetPaletteDriver().SetPalette(*palette);
        LumoSelectRasterBuffers(nullptr);
        EXPECT_EQ(LumoCurrentInverseCube[0xF00], index);
        EXPECT_EQ(LumoCurrentColorTable555[0x7C00], index);
        EXPECT_EQ(LumoCurrentTranslatorEntries[index].red, 31);
    }
}

}  // namespace
