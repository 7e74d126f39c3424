/*
 * Draws small figures through a port into a 5 by 4 indexed world and compares the pixels, written
 * as letters, with a picture. A port has to be locked before it draws, and while a second port is
 * locked on top of it, it may not draw. Other kinds of world are imitated by overriding the
 * reported flags; for the blitter kind the drawing goes to a copy, which reaches the world on
 * unlocking.
 */
#include "engine/graphics/drawing/LumoWinDrawPort.h"

#include <functional>

#include "engine/graphics/Pictures.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/graphics/worlds/LumoKeyedPixmapWorld.h"
#include "support/Errors.h"

namespace {

/// A keyed pixmap that claims to be another kind.
struct DisguisedWorld : LumoKeyedPixmapWorld {
    explicit DisguisedWorld(LumoWorldFlags claimed) : flags(claimed) {}
    LumoWorldFlags GetWorldFlags() override { return flags; }

    LumoWorldFlags flags;
};

class LumoWinDrawPortTest : public testing::Test {
protected:
    LumoWinDrawPortTest() { Prepare(world_); }

    // The palette is set before the pixels are created. A fill without a colour leaves value 0,
    // also where a key colour is given.
    void Prepare(LumoGfxWorld& world, std::optional<LumoRGBColor> key = std::nullopt) {
        world.SetPalette(palette_.get());
        world.Create(5, 4, nullptr, key, 8);
        world.FillRect(std::nullopt);
    }

    static std::string Picture(LumoGfxWorld& world) {
        std::string text;
        for (const uint32_t value : GetValues(world)) {
            // A row is five letters, so a space is due at lengths 5, 11 and 17. The world must be
            // five pixels wide and its values 0 to 4, the entries of palette_.
            if (text.size() % 6 == 5) text += ' ';
            text += ".rgbk"[value];
        }
        return text;
    }

    // Declared before world_, so that it is destroyed after the world that uses it.
    const std::unique_ptr<LumoPalette> palette_ = MakePalette({kLumoWhite, kRed, kGreen, kBlue, kLumoBlack});
    LumoKeyedPixmapWorld world_;
};

TEST_F(LumoWinDrawPortTest, DrawsEachFigure) {
    using Port = LumoWinDrawPort;
    const std::pair<std::function<void(Port&)>, const char*> cases[] = {
        {[](Port& p) {
             // Right and bottom are exclusive: this covers columns 1 to 3 and rows 0 to 2.
             p.PaintRect({1, 0, 4, 3});
         },
         ".rrr. .rrr. .rrr. ....."},
        {[](Port& p) {
             p.FrameRect({1, 0, 4, 3});
         },
         ".rrr. .r.r. .rrr. ....."},
        {[](Port& p) {
             p.PaintOval({0, 0, 5, 4});
         },
         ".rrr. rrrrr rrrrr .rrr."},
        {[](Port& p) {
             p.FrameOval({0, 0, 5, 4});
         },
         ".rrr. r...r r...r .rrr."},
        {[](Port& p) { p.LineTo(3, 0), p.LineTo(3, 2); }, "rrrr. ...r. ...r. ....."},
        {[](Port& p) { p.Line(3, 0), p.Line(0, 2); }, "rrrr. r.... r.... ....."},
        {[](Port& p) { p.SetOrigin(2, 1), p.LineTo(1, 0), p.SetPixel(0, 1, kBlue); }, "..... ..rr. ..b.. ....."},
        {[](Port& p) {
             // With true, the second colour takes the top and left edges. The rectangle painted
             // next comes out black, not red: the bevel leaves the port's colour at black.
             p.DrawBevelFrame({0, 0, 4, 4}, true, kRed, kGreen), p.PaintRect({4, 0, 5, 1});
         },
         "gggrk g..r. g..r. rrrr."},
        {[](Port& p) {
             p.DrawBevelBox({0, 0, 5, 4}, false, kRed, kGreen, kBlue);
         },
         "rrrrg rbbbg rbbbg ggggg"},
    };
    for (const auto& [draw, picture] : cases) {
        world_.FillRect(std::nullopt);
        // A new port for each case starts with its pen at (0, 0), so the moves and origin of one
        // figure do not shift the next.
        Port port(world_);
        port.SetColor(kRed);
        port.Lock();
        draw(port);
        port.Unlock();
        EXPECT_EQ(Picture(world_), picture);
    }
}

TEST_F(LumoWinDrawPortTest, CoordinatesAreReducedByTheWorldsOrigin) {
    world_.SetOrigin(100, 200);
    LumoWinDrawPort port(world_);
    port.Lock();
    // Less the origin this is {1, 1, 3, 2}, two pixels of the second row. No colour was set, and a
    // port starts out black.
    port.PaintRect({101, 201, 103, 202});
    EXPECT_EQ(port.GetPixel(101, 201), kLumoBlack);
    EXPECT_EQ(Picture(world_), "..... .kk.. ..... .....");
}

TEST_F(LumoWinDrawPortTest, OnlyTheInnermostPortDraws) {
    LumoWinDrawPort unbound;
    unbound.Lock();
    EXPECT_LUMO_ERROR(DrawToUnlockedPort, unbound.LineTo(1, 1));

    LumoWinDrawPort outer(world_);
    EXPECT_LUMO_ERROR(DrawToUnlockedPort, outer.PaintRect({0, 0, 1, 1}));
    outer.Lock();
    outer.Lock();
    // Locks are counted: one of the two remains, and the port can still draw.
    outer.Unlock();
    {
        LumoWinDrawPort inner(world_);
        inner.SetColor(kRed);
        inner.Lock();
        EXPECT_LUMO_ERROR(DrawToUnlockedPort, outer.GetPixel(0, 0));
    }  // Left locked, as by an error.
    // The inner port's destructor gave up its lock, so the outer one is innermost again. Its pen
    // is still at (0, 0), as the refused calls did not move it.
    outer.LineTo(1, 0);
    outer.Unlock();
    EXPECT_LUMO_ERROR(DrawToUnlockedPort, outer.DrawText("x", 0, 0));
    EXPECT_EQ(Picture(world_), "kk... ..... ..... .....");
    EXPECT_EQ(world_.GetLockCount(), 0);
}

TEST_F(LumoWinDrawPortTest, AWorldWithoutPixelsTakesDrawingQuietly) {
    world_.Free();
    LumoWinDrawPort port(world_);
    port.Lock();
    EXPECT_NO_THROW(port.DrawBevelBox({0, 0, 5, 4}, false, kRed, kGreen, kBlue));
}

TEST_F(LumoWinDrawPortTest, OtherKindsAreRebuiltFromACopyWithKeyLocksAndBlendingAsTheyWere) {
    DisguisedWorld world(kCompBlitterWorldFlags);
    Prepare(world, kBlue);
    SetValues(world, {3, 2});
    world.SetBlend(1, 12);
    // Two locks held by the world's user, which must be back in place after the rebuilding.
    world.Lock();
    world.Lock();

    LumoWinDrawPort port(world);
    port.Lock();
    port.SetPixel(4, 3, kRed);
    // The red pixel is not in the world yet; Unlock brings it there.
    EXPECT_EQ(Picture(world), "bg... ..... ..... .....");
    port.Unlock();

    EXPECT_EQ(Picture(world), "bg... ..... ..... ....r");
    EXPECT_EQ(port.GetWorld(), &world);
    EXPECT_EQ(world.GetKeyColor(), kBlue);
    EXPECT_EQ(world.GetLockCount(), 2);
    EXPECT_EQ(world.GetBlendMode(), 1);
}

TEST_F(LumoWinDrawPortTest, AWindowIsDrawnInTheScreenPalettesNearestColour) {
    // All 256 entries are green, so whichever is nearest to red, the result is green.
    GetScreenDevice().GetPaletteDriver().SetPalette(*MakePalette(std::vector(256, kGreen)));
    DisguisedWorld window(kWindowPortWorldFlags);
    window.Create(1, 1, nullptr, std::nullopt, 32);
    window.GetHandle()->SelectPalette(GetScreenDevice().GetPaletteDriver().GetHPalette());
    // The qualified call passes over any override and runs the base class's fill.
    window.LumoGfxWorld::FillRect(kRed);
    EXPECT_EQ(ColorAt(window, 0, 0), kGreen);
}

}  // namespace
