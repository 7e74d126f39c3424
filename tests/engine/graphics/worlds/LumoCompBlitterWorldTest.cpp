/*
 * Tests sprites that are compiled from a picture and then drawn with their key or mask already
 * worked in. Strip turns a row of letters into pixels and Spell turns a world back into letters,
 * so most tests read as one string going in and another coming out. Compiling fixes the depth, the
 * 16-bit layout and the set of pixels left out; drawing then has to suit the destination, and
 * mismatches must raise errors without leaving locks or changed globals behind.
 */
#include "engine/graphics/worlds/LumoCompBlitterWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/blit/LumoPixelState.h"
#include "engine/core/LumoScope.h"
#include "engine/graphics/Pictures.h"
#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/worlds/LumoDeepMaskWorld.h"
#include "engine/graphics/worlds/LumoKeyedPixmapWorld.h"
#include "engine/stream/LumoMemoryStream.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Screen.h"
#include "platform/system/ProcessWide.h"
#include "support/Allocations.h"
#include "support/Errors.h"

namespace {

constexpr LumoRGBColor kKey = LumoRGBColor::FromBytes(255, 0, 255);
// The dot stands for a pixel painted in the key colour. Spell writes an underscore for a pixel
// that a world treats as key, so the two cannot be confused.
constexpr std::pair<char, LumoRGBColor> kLegend[] = {{'.', kKey},
                                                     {'R', LumoRGBColor::FromBytes(255, 0, 0)},
                                                     {'G', LumoRGBColor::FromBytes(0, 255, 0)},
                                                     {'b', LumoRGBColor::FromBytes(0, 0, 255)}};
const std::string kSprite = "R.GG..RRRG";

/// A world of one row, with a letter for each pixel.
struct Strip : LumoKeyedPixmapWorld {
    Strip(const std::string& row, int depth) {
        // Created without a key, so dots are ordinary magenta pixels until something is compiled
        // from the strip with kKey.
        Create(static_cast<int>(row.size()), 1, nullptr, std::nullopt, depth);
        for (int x = 0; x < GetWidth(); ++x)
            for (const auto& [letter, color] : kLegend)
                if (letter == row[x]) GetHandle()->SetPixel({x, 0}, color.ToPlatform());
    }
};

/// The letters of a world's first row.
std::string Spell(LumoGfxWorld& world) {
    std::string row(world.GetWidth(), '?');
    for (int x = 0; x < world.GetWidth(); ++x) {
        LumoRGBColor pixel;
        bool isKey = false;
        world.GetPixelColor(x, 0, &pixel, &isKey);
        for (const auto& [letter, color] : kLegend)
            if (color == pixel) row[x] = letter;
        // Comes after the colour match, so key wins over colour. A question mark that remains
        // means a colour outside the legend.
        if (isKey) row[x] = '_';
    }
    return row;
}

TEST(LumoCompBlitterWorldTest, CompilesFromAnyFormatAndDrawsClippedAtTheDestinationsOrigin) {
    for (const int sourceDepth : {8, 16, 32}) {
        for (const int depth : {8, 16, 32}) {
            SCOPED_TRACE(std::to_string(sourceDepth) + " to " + std::to_string(depth));
            Strip source(kSprite, sourceDepth), target("bbbbbbbbbbbb", depth);
            LumoCompBlitterWorld likeSource, sprite;
            // The size of 1 by 1 gives way to that of the source, as the ten letters below show.
            likeSource.Create(1, 1, &source, kKey, sourceDepth);
            EXPECT_EQ(Spell(likeSource), "R_GG__RRRG");

            // From pixels and from another compiled image alike.
            for (LumoGfxWorld* from : std::initializer_list<LumoGfxWorld*>{&source, &likeSource}) {
                sprite.Create(1, 1, from, kKey, depth);
                EXPECT_EQ(Spell(sprite), "R_GG__RRRG");
                EXPECT_EQ(sprite.GetDepth(), depth);
            }

            // The target now covers x from 100 to 111. Drawn at 95, the sprite loses its first
            // five pixels and the rest, _RRRG, lands at the left edge; drawn at 112 it misses
            // altogether.
            target.SetOrigin(100, 50);
            sprite.DrawTo(target, 95, 50);
            sprite.DrawTo(target, 112, 50);
            // Repeats a draw already made, so memory taken once on first use is not counted.
            EXPECT_EQ(AllocationsOf([&] { sprite.DrawTo(target, 95, 50); }), 0U);
            // The sprite is not scaled: of the destination rectangle just the corner matters. The
            // first three pixels, R_G, land at 108 to 110 and the key leaves the b between them.
            sprite.DrawRectScaledTo(target, {0, 0, 3, 1}, {108, 50, 200, 60});
            EXPECT_EQ(Spell(target), "bRRRGbbbRbGb");
        }
    }
}

TEST(LumoCompBlitterWorldTest, TheFirstPixelInTheKeyColourGivesTheKeyOfEveryRow) {
    // Indices 1 and 2 both show the key colour. The first of them met, the 2 at (1, 0), is the key of the whole image,
    // so the 1 at (0, 1) is drawn and the 2 at (1, 1) is not.
    const auto palette = MakePalette({kRed, kMagenta, kMagenta});
    LumoKeyedPixmapWorld source, target;
    for (LumoKeyedPixmapWorld* world : {&source, &target}) {
        world->SetPalette(palette.get());
        world->Create(3, 2, nullptr, std::nullopt, 8);
    }
    SetValues(source, {0, 2, 0, 1, 2, 0});
    // Index 3 lies outside the three palette entries, so a pixel that still holds it was not
    // drawn.
    SetValues(target, Values(6, 3));
    LumoCompBlitterWorld sprite;
    sprite.SetPalette(palette.get());
    sprite.Compile(source, kMagenta);
    sprite.DrawTo(target, 0, 0);
    EXPECT_EQ(GetValues(target), (Values{0, 3, 0, 1, 3, 0}));
    EXPECT_TRUE(IsKeyAt(sprite, 1, 1));
    EXPECT_FALSE(IsKeyAt(sprite, 0, 1));
}

TEST(LumoCompBlitterWorldTest, NormalizesDepthsToThoseItCanDraw) {
    LumoCompBlitterWorld world;
    // Depths below 8 rise to 8, 15 and 16 stay as they are, and anything above 16 becomes 32.
    const std::pair<int, int> cases[] = {{1, 8}, {4, 8}, {8, 8}, {15, 15}, {16, 16}, {24, 32}, {32, 32}, {40, 32}};
    for (const auto& [asked, depth] : cases) EXPECT_EQ(world.NormalizeDepth(asked), depth) << asked;
}

TEST(LumoCompBlitterWorldTest, BlendsInTheDestinationsLayoutAndPalette) {
    for (const bool use565 : {false, true}) {
        const LumoScopedValue layout(LumoUse565, use565);
        Strip source("RR", 16), target("bb", 16);
        LumoCompBlitterWorld sprite;
        sprite.Create(2, 1, &source, std::nullopt, 16);
        EXPECT_TRUE(sprite.SetBlend(1, 8));

        // The global now disagrees with the layout both worlds were made in. Drawing must follow
        // the target's own layout and leave the global as it found it.
        LumoUse565 = !use565;
        sprite.DrawTo(target, 1, 0);
        // Red is 14 and blue 16 in both layouts; just the position of red differs, giving 0x7010
        // in 565 and 0x3810 in 555.
        EXPECT_EQ(target.GetBuffer().GetValue(1, 0), 14u << (use565 ? 11 : 10) | 16);
        EXPECT_EQ(LumoUse565, !use565);
    }

    LumoPalette palette;
    palette.SetEntries(std::vector{kLegend[3].second, kLegend[1].second, LumoRGBColor::FromBytes(128, 0, 128)});
    Strip source("bbb", 8), target("bbb", 8);
    LumoCompBlitterWorld sprite;
    for (LumoGfxWorld* world : std::initializer_list<LumoGfxWorld*>{&source, &target, &sprite})
        world->SetPalette(&palette);
    // The strips were painted before they had this palette, so their old indices mean nothing in
    // it and both are filled again.
    source.FillRect(kLegend[1].second);
    target.FillRect(std::nullopt);
    sprite.Create(3, 1, &source, std::nullopt, 8);
    LumoDeepMaskWorld levels;
    levels.Create(3, 1);
    // Two pixels share a byte, high half first, so the levels are 0, 15 and 7. Level 0 draws the
    // red source in full, 15 leaves the blue target, and 7 mixes them to the purple at index 2.
    levels.GetBuffer().pixels[0] = 0x0F;
    levels.GetBuffer().pixels[1] = 0x70;
    sprite.DrawTo(target, 0, 0, &levels);
    EXPECT_EQ(std::vector(target.GetBuffer().pixels, target.GetBuffer().pixels + 3), (std::vector<uint8_t>{1, 0, 2}));
}

TEST(LumoCompBlitterWorldTest, AKeyGoesBeforeAMaskAndWritingKeepsWhatAMaskCutOut) {
    Strip source(kSprite, 32);
    LumoMaskWorld mask;
    mask.Create(10, 1);
    // The bits 10110001 keep pixels 0, 2, 3 and 7. The last two pixels fall in the next byte,
    // which is left as created and cuts them out.
    mask.GetBuffer().pixels[0] = 0xB1;
    LumoCompBlitterWorld sprite;
    sprite.Compile(source, std::nullopt, &mask);
    LumoMemoryStream stream;
    // Written before the checks, because writing must neither restore the pixels the mask removed
    // nor leave a key colour behind.
    stream.WriteObject(sprite);
    EXPECT_EQ(Spell(sprite), "R_GG___R__");
    EXPECT_EQ(sprite.GetKeyColor(), std::nullopt);

    // With a key given the mask is not consulted, so even a freed one does no harm.
    mask.Free();
    sprite.Compile(source, kKey, &mask);
    EXPECT_EQ(Spell(sprite), "R_GG__RRRG");
    EXPECT_EQ(sprite.GetMemorySize(), 88 + sprite.GetImage()->GetBytes().size());
}

TEST(LumoCompBlitterWorldTest, ComesBackFromAStreamAtTheScreensDepth) {
    using enum platform::PixelFormat;
    for (const platform::PixelFormat screen : {Indexed8, Rgb565, Rgb32}) {
        ASSERT_FALSE(platform::Screen::Get().SetDesktop({64, 48, screen}));
        for (const int depth : {8, 16, 32}) {
            if (depth == 8 && screen != Indexed8) continue;  // Such a world has no colours to store.
            Strip source(kSprite, depth);
            LumoCompBlitterWorld written, read;
            written.Create(10, 1, &source, kKey, depth);
            LumoMemoryStream stream;
            stream.WriteObject(written);
            LumoMemoryStream(stream.GetBytes()).ReadObject(read);
            EXPECT_EQ(Spell(read), "R_GG__RRRG") << depth << " on " << BitsPerPixel(screen);
            // The depth follows the screen rather than the record: a 16-bit sprite read on a
            // 32-bit screen comes back at 32.
            EXPECT_EQ(read.GetDepth(), BitsPerPixel(screen));
            EXPECT_EQ(read.GetKeyColor(), kKey);
        }
        platform::ShutDown();
    }
}

TEST(LumoCompBlitterWorldTest, AnEmptyWorldReportsItsSizeAndDrawsNothing) {
    Strip source(kSprite, 32), target("bb", 32);
    LumoCompBlitterWorld sprite;
    sprite.Create(10, 1, &source, kKey, 32);
    // Creating without a source drops the compiled image but still takes the new size, so the
    // bounds are reported while drawing changes nothing.
    sprite.Create(30, 20);
    sprite.DrawTo(target, 0, 0);
    EXPECT_EQ(Spell(target), "bb");
    EXPECT_EQ(sprite.GetBounds(), (LumoRect{0, 0, 30, 20}));
    EXPECT_EQ(sprite.GetDepth(), 8);
    EXPECT_EQ(sprite.GetKeyColor(), std::nullopt);
    EXPECT_FALSE(sprite.GetPixelColor(0, 0, nullptr));
}

TEST(LumoCompBlitterWorldTest, LocksOutlastANewImageButNotTheLossOfIt) {
    Strip source(kSprite, 32);
    LumoCompBlitterWorld sprite;
    sprite.Create(10, 1, &source, kKey, 32);
    sprite.Lock();
    // Compiling a new image over the old one keeps the lock that is held, whereas the sourceless
    // Create below resets the count to 0.
    sprite.Create(10, 1, &source, kKey, 16);
    EXPECT_EQ(sprite.GetLockCount(), 1);
    sprite.Create(10, 1);
    EXPECT_EQ(sprite.GetLockCount(), 0);
}

TEST(LumoCompBlitterWorldTest, ErrorsLeaveNoLockNoChangedStateAndTheImageAsItWas) {
    const LumoScopedValue layout(LumoUse565, false);
    Strip source(kSprite, 16), same("bb", 16), other("bb", 8), shallow("bb", 4);
    LumoCompBlitterWorld sprite, noPixels;
    sprite.Create(10, 1, &source, kKey, 16);
    noPixels.Create(10, 1, &source, kKey, 16);
    LumoMaskWorld narrow;
    narrow.Create(9, 1);
    // The sprites were compiled with the global false. Changing it now shows whether a failing
    // call puts back the value it met.
    LumoUse565 = true;

    // At 500 nothing would be visible, yet the wrong depth is still reported, so the check must
    // come before clipping.
    EXPECT_LUMO_ERROR(BadCompiledDestination, sprite.DrawTo(other, 500, 0));
    EXPECT_LUMO_ERROR(BadCompiledDestination, sprite.DrawRectTo(noPixels, {0, 0, 1, 1}, 0, 0));
    EXPECT_LUMO_ERROR(BadCompilerMask, sprite.DrawTo(same, 0, 0, &narrow));
    EXPECT_LUMO_ERROR(BadCompilerMask, sprite.Compile(source, std::nullopt, &narrow));
    EXPECT_LUMO_ERROR(BadCompilerSource, sprite.Compile(shallow, kKey));
    // A compiled image has no pixels to lock, and without a key it is refused as a source; the
    // first test compiles from one with a key.
    EXPECT_LUMO_ERROR(BadCompilerSource, sprite.Compile(noPixels, std::nullopt));

    for (LumoGfxWorld* world :
         std::initializer_list<LumoGfxWorld*>{&source, &same, &other, &shallow, &sprite, &noPixels, &narrow})
        EXPECT_EQ(world->GetLockCount(), 0);
    EXPECT_TRUE(LumoUse565);
    // The failed compiles above must not have replaced the image.
    EXPECT_EQ(Spell(sprite), "R_GG__RRRG");
}

}  // namespace
