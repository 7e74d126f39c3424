/*
 * Tests worlds whose pixels live in DirectDraw surfaces, both the screen itself and offscreen
 * pictures. The fixture supplies a simulated card whose memory, modes and flipping the tests
 * adjust before SetMode, and a display that can be taken away and given back. An offscreen world
 * keeps a shadow that preserves its pixels through such a loss; the screen has none and simply
 * stops drawing. What has been drawn is read from the world, and what is visible is read from the
 * frame buffer through Shown, so the tests can tell drawing from presenting.
 */
#include "engine/graphics/worlds/LumoDXSurfaceWorld.h"

#include <cstring>

#include "engine/core/LumoUpdateRegion.h"
#include "engine/graphics/DirectDrawFixture.h"
#include "engine/graphics/worlds/LumoKeyedPixmapWorld.h"
#include "engine/graphics/worlds/LumoMaskWorld.h"
#include "platform/system/Clock.h"
#include "support/Errors.h"

namespace {

using testing::Each;
using testing::ElementsAre;

constexpr uint32_t kR = 0xFF0000, kG = 0x00FF00, kB = 0x0000FF, kM = 0xFF00FF;

class LumoDXSurfaceWorldTest : public DirectDrawFixture {
protected:
    // Makes a one-row world by filling a 1 by 1 rectangle per colour. The surface takes the
    // screen's depth, so SetMode has to be called first.
    static std::unique_ptr<LumoDXSurfaceWorld> Row(const std::vector<LumoRGBColor>& colors,
                                                   std::optional<LumoRGBColor> key = std::nullopt) {
        auto world = std::make_unique<LumoDXSurfaceWorld>();
        world->Create(static_cast<int>(colors.size()), 1, nullptr, key);
        for (int x = 0; x < std::ssize(colors); ++x) world->FillRect(colors[x], LumoRect::At(x, 0, 1, 1));
        return world;
    }

    // Needs a pixel lock held by the caller, since the buffer has no address otherwise. It writes
    // four bytes, which is one pixel at 32 bits only.
    static void Poke(LumoGfxWorld& lockedWorld, int x, uint32_t value) {
        std::memcpy(lockedWorld.GetBuffer().GetAddress(x, 0), &value, sizeof value);
    }

    // Reads what the display shows, not what has been drawn to a back surface and still waits to
    // be presented.
    static uint32_t Shown(int x, int y) { return platform::Screen::Get().GetFrameBuffer().GetValue(x, y); }
};

TEST_F(LumoDXSurfaceWorldTest, TheScreenFallsBackStepByStepAndStillShowsItsPicture) {
    // One frame at 32 bits is 1,228,800 bytes. Front and back surface need two of them, so 2 *
    // kFrame is just enough for flipping in video memory and one byte less forces the fallback to
    // system memory.
    constexpr size_t kFrame = 640 * 480 * 4, kPlenty = 100 * kFrame;
    struct Case {
        const char* name;
        size_t videoMemory, systemMemory;
        bool flips;
        uint32_t options;
        bool backBuffer, inVideoMemory, exchanges;
    };
    const Case cases[] = {
        {"flips in video memory", 2 * kFrame, 0, true, 0, true, true, true},
        {"flips in system memory", 2 * kFrame - 1, kPlenty, true, 0, true, false, true},
        {"has a separate back surface", kPlenty, kPlenty, false, 0, true, false, false},
        {"is told to have one", kPlenty, kPlenty, true, LumoWinScreenDevice::kUseSystemMemory, true, false, false},
        {"draws into the primary", kFrame, 0, true, 0, false, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Card().videoMemory = test.videoMemory;
        Card().systemMemory = test.systemMemory;
        Card().flips = test.flips;
        ASSERT_TRUE(SetMode(32, test.options));
        LumoDXSurfaceWorld& screen = ScreenWorld();
        EXPECT_EQ(screen.HasBackBuffer(), test.backBuffer);
        EXPECT_EQ(screen.IsInVideoMemory(), test.inVideoMemory);
        EXPECT_EQ(Device().UsesSystemMemory(), !test.inVideoMemory);

        screen.FillRect(kRed);
        // With a back surface nothing shows before the flip; drawing into the primary is visible
        // at once.
        EXPECT_EQ(Shown(639, 479), test.backBuffer ? 0 : kR);
        screen.Flip(true);
        EXPECT_EQ(Shown(639, 479), kR);
        // A flip that exchanges surfaces hands back the old black front one, while a copy leaves
        // the red picture where it was.
        EXPECT_EQ(ColorAt(screen, 0, 0), test.exchanges ? kLumoBlack : kRed);

        // Whatever meets the loss first restores the surfaces, and drawing goes on.
        platform::TakeDisplayAway();
        platform::GiveDisplayBack();
        screen.Flip(true);
        // The screen's picture went with its surfaces, so it is drawn again before it is
        // presented.
        screen.FillRect(kGreen);
        screen.PresentRegion(nullptr);
        EXPECT_EQ(Shown(639, 479), kG);
    }
}

TEST_F(LumoDXSurfaceWorldTest, AnOffscreenWorldTakesWhatMemoryThereIs) {
    // At 8 bits two screen frames leave 100 bytes, exactly one world of 10 by 10.
    Card().videoMemory = 2 * 640 * 480 + 100;
    Card().systemMemory = 200;
    SetMode(8);
    LumoDXSurfaceWorld first, second, third;
    {
        const LumoScopedValue forced(LumoDXUseSystemMemory, true);
        // The depth of 32 is ignored: a surface takes the screen's depth, here 8.
        first.Create(10, 10, nullptr, std::nullopt, 32);
        EXPECT_FALSE(first.IsInVideoMemory());
        EXPECT_EQ(first.GetDepth(), 8);
    }
    // Once the override has ended, the same object moves to video memory and uses up what was
    // left, so second has to go to system memory. After that there is no room even for a single
    // pixel.
    first.Create(10, 10);
    second.Create(10, 10);
    EXPECT_TRUE(first.IsInVideoMemory());
    EXPECT_FALSE(second.IsInVideoMemory());
    EXPECT_LUMO_ERROR(OsError, third.Create(1, 1));
    // A failed Create must leave the world empty rather than with the size it asked for.
    EXPECT_EQ(third.GetWidth(), 0);
}

TEST_F(LumoDXSurfaceWorldTest, FillsInTheScreensFormat) {
    using platform::PixelFormat;
    for (const auto& [format, red] : {std::pair{PixelFormat::Rgb565, 0xF800u},
                                      {PixelFormat::Rgb555, 0x7C00u},
                                      {PixelFormat::Rgb32, kR},
                                      {PixelFormat::Indexed8, 2u}}) {
        // The device is dropped after the card's modes change, so that SetMode works with a new
        // one.
        Card().modes = {platform::DisplayMode::Of({640, 480, format})};
        LumoWinScreenDevice::SetScreenDevice(nullptr);
        SetMode(BitsPerPixel(format));
        const auto palette = MakePalette({kLumoBlack, kBlue, kRed});
        LumoDXSurfaceWorld world;
        world.SetPalette(palette.get());
        world.Create(3, 1);
        world.SetOrigin(10, 20);
        // With the origin at (10, 20) the world covers x from 10 to 12 at y 20. The rectangle
        // starts at 11 and reaches far past the edge, so it is clipped to the last two pixels.
        world.FillRect(kRed, LumoRect{11, 0, 99, 99});
        EXPECT_THAT(GetValues(world), ElementsAre(0, red, red));
    }
}

TEST_F(LumoDXSurfaceWorldTest, DrawsWhatAKeyedPixmapDraws) {
    // A fixed seed repeats the same run on a given build. The upper bound of between is excluded.
    std::mt19937 random(2);
    const auto between = [&](int low, int high) { return low + static_cast<int>(random() % (high - low)); };
    for (const int depth : {8, 16, 32}) {
        SetMode(depth);
        LumoKeyedPixmapWorld picture, expected;
        picture.Create(41, 9, nullptr, kMagenta);
        for (int i = 0; i < 300; ++i)
            picture.FillRect(std::array{kRed, kGreen, kMagenta}[i % 3],
                             LumoRect::At(between(0, 41), between(0, 9), 2, 1));
        LumoMaskWorld mask;
        mask.Create(41, 9, nullptr, std::nullopt, 1);
        mask.GetHandle()->GetBitmap().Fill({5, 2, 30, 7}, 1);

        LumoDXSurfaceWorld source, target;
        source.Create(41, 9, &picture, kMagenta);
        EXPECT_EQ(IsKeyAt(source, 3, 3), IsKeyAt(picture, 3, 3));
        for (LumoGfxWorld* world : std::initializer_list<LumoGfxWorld*>{&target, &expected}) {
            world->Create(50, 12);
            world->FillRect(kBlue);
            world->SetOrigin(3, -2);
        }
        for (int step = 0; step < 200; ++step) {
            // Parts may start outside the picture, reach beyond it or be empty. They are computed
            // once and used for both draws, so the two sides get the same input.
            const LumoRect part = LumoRect::At(between(-5, 40), between(-3, 9), between(0, 45), between(0, 12));
            const int x = between(-45, 55), y = between(-12, 12), blend = step % 5 == 0;
            LumoGfxWorld* stencil = step % 7 == 0 ? &mask : nullptr;
            const auto draw = [&](LumoGfxWorld& from, LumoGfxWorld& to) {
                from.SetBlend(blend, 8);
                // Keeps a pixel lock on one of the two worlds through the draw, on the target in
                // every third step and on the source otherwise, as drawing has to work in either
                // situation.
                const LumoPixelLock held(step % 3 == 0 ? to : from);
                step % 2 ? from.DrawTo(to, x, y, stencil) : from.DrawRectTo(to, part, x, y, stencil);
            };
            draw(source, target);
            draw(picture, expected);
            ASSERT_EQ(GetValues(target), GetValues(expected)) << depth << " bits, step " << step;
        }
    }
}

TEST_F(LumoDXSurfaceWorldTest, TakesPicturesOfOtherFormats) {
    SetMode(32);
    const auto palette = MakePalette({kMagenta, kRed});
    LumoKeyedPixmapWorld picture;
    picture.SetPalette(palette.get());
    picture.Create(2, 1, nullptr, kMagenta, 8);
    SetValues(picture, {0, 1});

    LumoDXSurfaceWorld world;
    // Unlike a compiled sprite, the surface keeps the width asked for. The third pixel, which the
    // picture does not reach, gets the key colour.
    world.Create(3, 1, &picture, kMagenta);
    EXPECT_THAT(GetValues(world), ElementsAre(kM, kR, kM));
    // The picture lands whole: its magenta pixel replaces the red at 1 and its red goes to 2.
    picture.DrawTo(world, 1, 0);
    EXPECT_THAT(GetValues(world), ElementsAre(kM, kM, kR));

    world.Create(3, 1);
    EXPECT_EQ(world.GetKeyColor(), std::nullopt);
}

TEST_F(LumoDXSurfaceWorldTest, AStretchIsCutOffAtTheEdgeRatherThanSqueezed) {
    SetMode(32);
    const auto target = Row({kBlue, kBlue, kBlue, kBlue});
    target->SetOrigin(10, 0);
    // The two pixels are stretched to four, red at 11 and 12 and green at 13 and 14. The target
    // ends before 14, so one green is cut off; the scale stays at two.
    Row({kRed, kGreen})->DrawScaledTo(*target, {11, 0, 15, 1});
    EXPECT_THAT(GetValues(*target), ElementsAre(kB, kR, kR, kG));
}

TEST_F(LumoDXSurfaceWorldTest, OnlyTheInnermostKindOfLockIsHeld) {
    SetMode(32);
    const auto world = Row({kBlue, kBlue});
    const auto held = [&] {
        return std::pair(world->GetBuffer().pixels != nullptr, world->GetDrawInfo().context != nullptr);
    };
    // A plain lock gives neither pixels nor a context, and it does not add to the count of 3
    // checked below.
    world->Lock();
    EXPECT_EQ(held(), std::pair(false, false));
    world->LockPixels();
    world->LockDC();
    ASSERT_EQ(held(), std::pair(false, true));
    world->GetDrawInfo().context->SetPixel({0, 0}, kRed.ToPlatform());
    // Pixels and a context are never available together here. A nested lock of the other kind
    // takes over, and unlocking brings back the kind that was held outside it.
    world->LockPixels();
    EXPECT_EQ(held(), std::pair(true, false));
    EXPECT_EQ(world->GetLockCount(), 3);
    world->UnlockPixels();
    EXPECT_EQ(held(), std::pair(false, true));
    world->UnlockDC();
    ASSERT_EQ(held(), std::pair(true, false));
    // The pixel painted through the context is seen by the outer pixel lock once the context is
    // released.
    EXPECT_EQ(world->GetBuffer().GetValue(0, 0), kR);
    // The last term is the pixels: two of 4 bytes each.
    EXPECT_EQ(world->GetSurfaceMemorySize(), 156u + 8);
    world->LockPixels();
    world->ForceUnlock();
    EXPECT_EQ(held(), std::pair(false, false));
    EXPECT_EQ(world->GetLockCount(), 0);
}

TEST_F(LumoDXSurfaceWorldTest, PixelsSurviveALostSurfaceHoweverTheyWereDrawn) {
    SetMode(32);
    const auto world = Row({kBlue, kBlue, kBlue, kBlue});
    // Each way of drawing has to reach the shadow as well, or its pixel would be gone after the
    // loss. The expected values build up, so later losses test the earlier pixels again.
    const std::function<void()> ways[] = {
        [&] {
            world->FillRect(kRed, LumoRect{0, 0, 1, 1});
        },
        [&] { Row({kRed})->DrawTo(*world, 1, 0); },
        [&] {
            LumoContextLock(*world).GetContext()->SetPixel({2, 0}, kRed.ToPlatform());
        },
        [&] {
            const LumoPixelLock writing(*world);
            Poke(*world, 3, kR);
            // The read-only lock is nested inside the writing one and released first. It must not
            // make the world forget that its pixels were changed.
            const LumoPixelLock reading(*world, LumoPixelAccess::ReadOnly);
        },
    };
    Values expected(4, kB);
    for (size_t i = 0; i < std::size(ways); ++i) {
        ways[i]();
        expected[i] = kR;
        platform::TakeDisplayAway();
        platform::GiveDisplayBack();
        EXPECT_EQ(GetValues(*world), expected);
    }
}

TEST_F(LumoDXSurfaceWorldTest, TheShadowStandsInWhileTheDisplayIsAway) {
    SetMode(32);
    const auto sprite = Row({kMagenta, kGreen}, kMagenta), world = Row({kBlue, kBlue, kBlue});
    const platform::Surface* own = world->GetDrawingSurface();
    platform::TakeDisplayAway();
    sprite->DrawTo(*world, 0, 0);
    // Drawing goes to another surface while the display is away. The sprite's key pixel leaves
    // blue at 0 and green lands at 1.
    EXPECT_NE(world->GetDrawingSurface(), own);
    EXPECT_THAT(GetValues(*world), ElementsAre(kB, kG, kB));

    platform::GiveDisplayBack();
    world->FillRect(kRed, LumoRect{2, 0, 3, 1});
    // The world is back on its own surface, which holds the green drawn during the loss as well as
    // the new red.
    EXPECT_EQ(world->GetDrawingSurface(), own);
    EXPECT_THAT(GetValues(*world), ElementsAre(kB, kG, kR));
}

TEST_F(LumoDXSurfaceWorldTest, WithoutAShadowThereAreNoPixelsWhileTheDisplayIsAway) {
    SetMode(32);
    LumoDXSurfaceWorld& screen = ScreenWorld();
    LumoKeyedPixmapWorld picture;
    picture.Create(1, 1);
    picture.FillRect(kRed);

    platform::TakeDisplayAway();
    // Code that locks the screen has to expect a null buffer here. The draws and the flip that
    // follow must do nothing and raise no error.
    EXPECT_EQ(LumoPixelLock(screen).GetBuffer().pixels, nullptr);
    EXPECT_FALSE(screen.ArePixelsAvailable());
    picture.DrawTo(screen, 0, 0);
    picture.DrawScaledTo(screen, {0, 0, 2, 2});
    screen.Flip(true);
    // Reported as done, so that a loop waiting for the flip can end.
    EXPECT_TRUE(screen.IsFlipDone());

    platform::GiveDisplayBack();
    picture.DrawTo(screen, 0, 0);
    EXPECT_EQ(ColorAt(screen, 0, 0), kRed);
}

TEST_F(LumoDXSurfaceWorldTest, PresentsRegionsUnderALockAndKeepsTheLockThroughALoss) {
    SetMode(32);
    LumoDXSurfaceWorld& screen = ScreenWorld();
    screen.FillRect(kRed);
    Device().SetFlipMode(1);
    LumoUpdateRegion region;
    // Clipped to the screen, this leaves x from 630 to 639 in row 0. The second rectangle lies
    // wholly outside and must be skipped.
    region.Add({630, -5, 700, 1});
    region.Add({800, 0, 900, 1});

    const LumoPixelLock lock(screen);
    EXPECT_TRUE(screen.GetSurfaceState());
    screen.PresentRegion(&region);
    EXPECT_FALSE(screen.GetSurfaceState());
    EXPECT_THAT((Values{Shown(629, 0), Shown(630, 0), Shown(639, 0), Shown(639, 1)}), ElementsAre(0, kR, kR, 0));

    platform::TakeDisplayAway();
    platform::GiveDisplayBack();
    screen.PresentRegion(&region);
    // The buffer is asked for again through the lock, because restoring the surface may move the
    // pixels.
    EXPECT_NE(lock.GetBuffer().pixels, nullptr);
}

TEST_F(LumoDXSurfaceWorldTest, TheScreenWaitsForAFlipUnlessTheProgramIsInactive) {
    Card().flipMs = 7;
    SetMode(32);
    LumoDXSurfaceWorld& screen = ScreenWorld();
    const uint32_t start = platform::Ticks();
    screen.Flip(true);
    // The simulated clock advances by exactly the time of the flip, so an exact comparison works.
    EXPECT_EQ(platform::TicksSince(start), 7u);
    screen.Flip(false);
    EXPECT_FALSE(screen.IsFlipDone());
    // Drawn while the flip is still pending, so the fill has to wait for it; the red found below
    // shows that it did reach the surface.
    screen.FillRect(kRed);

    const LumoScopedValue inactive(LumoAppInactive, true);
    EXPECT_TRUE(screen.IsFlipDone());
    // While the program is inactive, filling, flipping and presenting the screen have no effect:
    // the display stays black and the back surface keeps its red.
    screen.FillRect(kGreen);
    screen.Flip(true);
    screen.PresentRegion(nullptr);
    EXPECT_EQ(Shown(0, 0), 0u);
    EXPECT_EQ(ColorAt(screen, 0, 0), kRed);
    // Offscreen worlds are still drawn as usual while the program is inactive.
    EXPECT_THAT(GetValues(*Row({kGreen})), Each(kG));
}

}  // namespace
