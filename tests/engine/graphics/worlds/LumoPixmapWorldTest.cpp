/*
 * Exercises pixmap worlds and their masks from creation to drawing, by comparing raw pixel values.
 * Most tests build small worlds from a list of values, act on them and read the values back. Two
 * pieces of global state matter: the desktop's format and LumoUse565, which settles the layout of
 * a 16-bit world when it is created. Several tests flip that flag afterwards to show that a world
 * keeps to the layout it was made with.
 */
#include "engine/blit/LumoPixelState.h"
#include "engine/core/LumoScope.h"
#include "engine/graphics/Pictures.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/graphics/worlds/LumoDeepMaskWorld.h"
#include "engine/graphics/worlds/LumoKeyedPixmapWorld.h"
#include "support/Errors.h"

namespace {

constexpr auto kNoKey = std::nullopt;

// The height follows from the number of values, which must be a multiple of the width. The palette
// is set first so that Create already finds it in place.
template <class World = LumoKeyedPixmapWorld>
std::unique_ptr<World> MakeWorld(int width, int depth, const Values& values, std::optional<LumoRGBColor> key = kNoKey,
                                 LumoPalette* palette = nullptr) {
    auto world = std::make_unique<World>();
    if (palette) world->SetPalette(palette);
    world->Create(width, static_cast<int>(values.size()) / width, nullptr, key, depth);
    SetValues(*world, values);
    return world;
}

TEST(LumoWinPixmapWorld, PadsItsRowsAndSettlesItsDepth) {
    SetDesktop(platform::PixelFormat::Rgb565);
    const struct {
        int width, asked, depth, rowBytes;
    } cases[] = {{100, 8, 8, 104}, {3, 24, 32, 16}, {9, 2, 4, 8}, {33, 1, 1, 8}, {5, 0, 16, 16}};
    // Rows are padded to multiples of 8 bytes: 9 pixels at 4 bits need 5 bytes and take 8, and 3
    // pixels at 32 bits need 12 and take 16. Depths of 24 and 2 are raised to 32 and 4, and 0
    // takes the 16 of the desktop set above.
    for (const auto& c : cases) {
        LumoWinPixmapWorld world;
        world.Create(c.width, 10, nullptr, kNoKey, c.asked);
        EXPECT_EQ(std::tuple(world.GetWidth(), world.GetDepth(), world.GetBuffer().rowBytes),
                  std::tuple(c.width, c.depth, c.rowBytes));
        EXPECT_EQ(world.GetMemorySize(), 68u + 10 * c.rowBytes);
    }
}

TEST(LumoWinPixmapWorld, ErrorsLeaveNoLocks) {
    const auto world = MakeWorld(1, 16, {0});
    const auto failed = MakeWorld(1, 16, {0});
    EXPECT_LUMO_ERROR(OsError, failed->Create(0, 1));
    EXPECT_LUMO_ERROR(OsError, failed->Create(1, 1, nullptr, kNoKey, 15));
    // A failed Create leaves no usable picture behind, so this world then serves as a bad
    // destination, source and mask.
    EXPECT_EQ(failed->GetPixelFormat(), LumoPixelFormat::None);

    EXPECT_LUMO_ERROR(GfxWorldDraw, world->DrawTo(*failed, 0, 0));
    EXPECT_LUMO_ERROR(GfxWorldDraw, failed->DrawRectTo(*world, {0, 0, 1, 1}, 0, 0));
    EXPECT_LUMO_ERROR(BadFormat, world->RemapToPalette(*MakePalette({kRed})));
    const LumoScopedValue layout(LumoUse565, false);
    EXPECT_LUMO_ERROR(BadCompilerMask, world->DrawTo(*world, 0, 0, failed.get()));
    // The failed draw must leave the flag as the caller set it, although the world drawn has the
    // 565 layout.
    EXPECT_FALSE(LumoUse565);
    EXPECT_EQ(world->GetLockCount(), 0);
    EXPECT_EQ(failed->GetLockCount(), 0);
}

TEST(LumoGfxWorld, SameFormatComparesStampsAndLayouts) {
    const auto palette = MakePalette({kRed});
    const auto equal = MakePalette({kRed});
    // A copied palette still counts as the same one; a palette built separately from equal entries
    // does not.
    LumoPalette copy(*palette);
    const auto world = MakeWorld(1, 8, {0}, kNoKey, palette.get());
    EXPECT_TRUE(world->SameFormat(*MakeWorld(1, 8, {0}, kNoKey, &copy)));
    EXPECT_FALSE(world->SameFormat(*MakeWorld(1, 8, {0}, kNoKey, equal.get())));
    EXPECT_FALSE(world->SameFormat(*MakeWorld(1, 4, {0}, kNoKey, palette.get())));
    EXPECT_FALSE(world->SameFormat(*MakeWorld(1, 8, {0})));
    EXPECT_TRUE(MakeWorld(1, 8, {0})->SameFormat(*MakeWorld(1, 8, {0})));

    const auto wide = MakeWorld(1, 16, {0});
    const LumoScopedValue layout(LumoUse565, false);
    EXPECT_FALSE(wide->SameFormat(*MakeWorld(1, 16, {0})));
}

TEST(LumoGfxWorld, ReadsPixelsInItsOwnFormat) {
    const auto palette = MakePalette({kRed, kGreen, kBlue});
    EXPECT_EQ(ColorAt(*MakeWorld(2, 1, {0, 1}), 1, 0), kLumoBlack);
    EXPECT_EQ(ColorAt(*MakeWorld(2, 4, {1, 2}, kNoKey, palette.get()), 1, 0), kBlue);
    const auto world = MakeWorld(2, 16, {0, 0x07E0});
    // From here on the flag disagrees with the world. Read as 555, 0x07E0 would have red 1 and
    // green 31 instead of pure green.
    const LumoScopedValue layout(LumoUse565, false);
    EXPECT_EQ(ColorAt(*world, 1, 0), kGreen);

    // Outside the world the call reports failure and must not touch the output.
    uint32_t value = 7;
    EXPECT_FALSE(world->GetPixelColor(2, 0, nullptr, nullptr, &value));
    EXPECT_FALSE(world->GetPixelColor(0, -1, nullptr, nullptr, &value));
    EXPECT_EQ(value, 7u);
}

TEST(LumoGfxWorld, WithoutAPaletteItShowsWhatTheScreenShowsNow) {
    const auto world = MakeWorld(1, 8, {5});
    const auto palette = RandomPalette(1);
    // Set after the world was made, so the colour has to be looked up at the time of drawing, not
    // at creation.
    GetScreenDevice().GetPaletteDriver().SetPalette(*palette);
    const auto deep = MakeWorld(1, 32, {0});
    world->DrawTo(*deep, 0, 0);
    EXPECT_EQ(ColorAt(*deep, 0, 0), palette->GetEntry(5));
}

TEST(LumoGfxWorld, RemapsItsIndicesToAnotherPalette) {
    const auto from = MakePalette({kRed, kGreen, kBlue});
    const auto to = MakePalette({kBlue, kRed, {0, 0xC000, 0}});
    const auto world = MakeWorld(3, 8, {0, 1, 2, 2, 1, 0}, kNoKey, from.get());
    // Each index moves to the nearest colour in the new palette: red 0 to 1, blue 2 to 0, and
    // green 1 to the darker green at 2.
    world->RemapToPalette(*to);
    EXPECT_EQ(GetValues(*world), (Values{1, 2, 0, 0, 2, 1}));
    // The first pixel now holds index 1. It must stay red when entry 1 of the old palette changes,
    // which shows that the world no longer depends on that palette.
    from->SetEntry(kMagenta, 1);
    EXPECT_EQ(world->GetHandle()->GetPixel({0, 0}), kRed.ToPlatform());
}

TEST(LumoGfxWorld, AKeyMaskGoesByTheValueOfTheFirstPixelInTheKeyColour) {
    const auto palette = MakePalette({kRed, kMagenta, kMagenta});
    const auto world = MakeWorld(9, 8, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 2, 0, 0, 0, 0, 1}, kNoKey, palette.get());
    // Carried from row to row. Indices 1 and 2 are both magenta, but the first one met, a 2 in the
    // second row, fixes the value of the key. So columns 1 and 3 are cleared, giving 0xAF, while
    // the 1 in the last column stays opaque. The bytes past the ninth pixel are zeroed.
    std::optional<uint32_t> keyValue;
    std::vector<uint8_t> mask(4, 0x55);
    world->BuildKeyMaskRow(9, mask, world->GetBuffer().GetRow(0), kMagenta, 1, 0, keyValue);
    EXPECT_THAT(mask, testing::ElementsAre(0xFF, 0x80, 0, 0));
    world->BuildKeyMaskRow(9, mask, world->GetBuffer().GetRow(1), kMagenta, 1, 1, keyValue);
    EXPECT_THAT(mask, testing::ElementsAre(0xAF, 0x80, 0, 0));
}

TEST(LumoKeyedPixmapWorld, FillsInEachFormat) {
    const auto palette = MakePalette({kRed, kGreen, kBlue});
    // Channels are truncated, not rounded: in 565 this gives 2, 13 and 30, which pack to 0x11BE.
    // In 555 green becomes 6, for 0x08DE. With a palette the nearest entry is blue, index 2.
    const LumoRGBColor color{0x12FF, 0x3700, 0xF080};
    const struct {
        int depth;
        bool use565;
        uint32_t value, blank;
    } cases[] = {
        {4, true, 2, 1}, {8, true, 2, 0}, {16, true, 0x11BE, 0}, {16, false, 0x08DE, 0}, {32, true, 0x1237F0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        LumoUse565 = c.use565;
        const auto world = MakeWorld(4, c.depth, Values(8, 1), kNoKey, palette.get());
        LumoUse565 = true;
        world->SetOrigin(10, 20);

        // The world spans x from 10 to 13 and y from 20 to 21. This rectangle is clipped to three
        // pixels of the lower row, the next one reaches just the first pixel, and the third starts
        // at the right edge and changes nothing.
        world->FillRect(color, LumoRect{11, 21, 99, 99});
        world->FillRect(std::nullopt, LumoRect{0, 0, 11, 21});
        world->FillRect(color, LumoRect{14, 20, 99, 99});
        EXPECT_EQ(GetValues(*world), (Values{c.blank, 1, 1, 1, 1, c.value, c.value, c.value}));
        world->FillRect(color);
        EXPECT_EQ(GetValues(*world), Values(8, c.value));
    }
}

TEST(LumoKeyedPixmapWorld, DrawsWithKeyMaskAndBlendAtTheDestinationsOrigin) {
    const auto sprite = MakeWorld(4, 32, {0x0F, 0xFF00FF, 0x1E, 0x2D}, kMagenta);
    const auto mask = MakeWorld<LumoMaskWorld>(4, 1, {1, 1, 0, 1});
    const auto levels = MakeWorld<LumoDeepMaskWorld>(4, 4, {15, 0, 0, 10});
    // Each call draws on a fresh dark green scene whose first pixel has the coordinates (100, 50),
    // so x = 98 cuts off the sprite's first two columns.
    const auto draw = [&](int x, LumoGfxWorld* through, std::optional<LumoRect> part = std::nullopt) {
        const auto scene = MakeWorld(4, 32, Values(4, 0x0F00));
        scene->SetOrigin(100, 50);
        if (part)
            sprite->DrawRectTo(*scene, *part, x, 50, through);
        else
            sprite->DrawTo(*scene, x, 50, through);
        return GetValues(*scene);
    };
    EXPECT_EQ(draw(100, nullptr), (Values{0x0F, 0x0F00, 0x1E, 0x2D}));
    EXPECT_EQ(draw(98, mask.get()), (Values{0x0F00, 0x2D, 0x0F00, 0x0F00}));
    EXPECT_EQ(draw(101, mask.get(), LumoRect{2, 0, 9, 9}), (Values{0x0F00, 0x0F00, 0x2D, 0x0F00}));
    // The two masks run in opposite senses: a 1 bit draws the sprite, whereas level 15 keeps the
    // scene and level 0 draws. Level 10 mixes 5/15 of blue 0x2D with 10/15 of green 0x0F, giving
    // 0x0A0F.
    EXPECT_EQ(draw(100, levels.get()), (Values{0x0F00, 0x0F00, 0x1E, 0x0A0F}));
    EXPECT_TRUE(sprite->SetBlend(1, 5));
    EXPECT_EQ(draw(100, nullptr), (Values{0x050A, 0x0F00, 0x0514, 0x051E}));
}

TEST(LumoKeyedPixmapWorld, BlendsByItsOwnLayoutAndPalette) {
    const auto palette = MakePalette({kLumoBlack, kLumoWhite, LumoRGBColor::FromBytes(0x80, 0x80, 0x80)});
    const struct {
        int depth;
        uint32_t white, grey;
    } cases[] = {{8, 1, 2}, {16, 0xFFFF, 16 << 11 | 16 << 6 | 16}};
    for (const auto& c : cases) {
        const auto white = MakeWorld(1, c.depth, {c.white}, kNoKey, palette.get());
        const auto black = MakeWorld(1, c.depth, {0}, kNoKey, palette.get());
        // Set after both worlds exist, so blending must follow their own 565 layout. Level 7
        // leaves 8/15 of white: 31 becomes 16 in each channel, with green's low bit clear.
        const LumoScopedValue layout(LumoUse565, false);
        white->SetBlend(1, 7);
        white->DrawTo(*black, 0, 0);
        EXPECT_EQ(GetValues(*black), Values{c.grey});
    }
}

TEST(LumoKeyedPixmapWorld, LosesItsKeyInAnotherFormatOrSize) {
    const auto sprite = MakeWorld(2, 16, {0xF81F, 0x001F}, kMagenta);
    const auto deeper = MakeWorld(2, 32, {1, 1});
    sprite->DrawTo(*deeper, 0, 0);
    EXPECT_EQ(GetValues(*deeper), (Values{0xFF00FF, 0xFF}));

    const auto wide = MakeWorld(4, 16, Values(4, 1));
    // At its own size the sprite keeps its key, so the second pixel survives. Stretched to four
    // pixels, the key colour is drawn like any other.
    sprite->DrawScaledTo(*wide, {1, 0, 3, 1});
    EXPECT_EQ(GetValues(*wide), (Values{1, 1, 0x001F, 1}));
    sprite->DrawScaledTo(*wide, {0, 0, 4, 1});
    EXPECT_EQ(GetValues(*wide), (Values{0xF81F, 0xF81F, 0x001F, 0x001F}));

    EXPECT_EQ(MakeWorld(1, 4, {0}, kMagenta)->GetKeyColor(), kNoKey);
}

TEST(LumoKeyedPixmapWorld, IsMadeFromASourceWhateverItsOwnOrigin) {
    // Reports flags of its own, so that Create is also tried with a source that does not announce
    // itself as the usual kind.
    struct ForeignWorld : LumoKeyedPixmapWorld {
        LumoWorldFlags GetWorldFlags() override { return kCompBlitterWorldFlags; }
    };
    const Values picture{0x001F, 0xF81F};
    const std::unique_ptr<LumoGfxWorld> sources[] = {MakeWorld(2, 16, picture, kMagenta),
                                                     MakeWorld<ForeignWorld>(2, 16, picture, kMagenta)};
    for (const auto& source : sources) {
        for (const int depth : {16, 32}) {
            LumoKeyedPixmapWorld world;
            // The origin must not shift the copied picture: its blue pixel has to land in the
            // first column, not seven further on.
            world.SetOrigin(7, 7);
            world.Create(2, 1, source.get(), kMagenta, depth);
            EXPECT_EQ(ColorAt(world, 0, 0), kBlue);
            EXPECT_FALSE(IsKeyAt(world, 0, 0));
            EXPECT_TRUE(IsKeyAt(world, 1, 0));
        }
    }
}

TEST(LumoMaskWorld, BlackIsOpaqueUnlessTheSourceIsDeep) {
    const auto palette = MakePalette({kLumoBlack, kLumoWhite});
    LumoMaskWorld mask;
    // A size of 0 by 0 takes that of the source. Black sets a bit here, so the ninth pixel gives
    // 0x80 in the second byte; from the 16-bit source below it is white that does.
    mask.Create(0, 0, MakeWorld(9, 8, {1, 1, 1, 1, 1, 1, 1, 1, 0}, kNoKey, palette.get()).get());
    EXPECT_EQ(mask.GetBuffer().pixels[1], 0x80);
    EXPECT_TRUE(mask.GetMaskBit(8, 0));
    EXPECT_FALSE(mask.GetMaskBit(7, 0));
    EXPECT_FALSE(mask.GetMaskBit(8, 1));

    mask.Create(0, 0, MakeWorld(2, 16, {0, 0xFFFF}).get());
    EXPECT_EQ(GetValues(mask), (Values{0, 1}));
    mask.Clear();
    EXPECT_EQ(GetValues(mask), (Values{0, 0}));
}

TEST(LumoDeepMaskWorld, TurnsGreysIntoLevelsThroughOnePrivatePalette) {
    LumoDeepMaskWorld mask;
    mask.Create(0, 0, MakeWorld(3, 32, {0, 0x777777, 0xFFFFFF}).get());
    EXPECT_EQ(GetValues(mask), (Values{0, 7, 15}));
    // Another mask has the very same palette object, yet a search among registered palettes does
    // not find it for an equal copy.
    EXPECT_EQ(LumoDeepMaskWorld().GetPalette(), mask.GetPalette());
    LumoPalette greys(*mask.GetPalette());
    EXPECT_EQ(&greys.FindIdenticalRegistered(), &greys);
}

}  // namespace
