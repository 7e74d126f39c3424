/*
 * Checks the order of the standard chunk types, the switch to DirectX, and that the ways of
 * presenting a frame all end in the same pixels. Starting DirectDraw replaces the screen device
 * and the factories behind global accessors, so code must fetch the device again after it. The
 * presenting tests build a Show, which starts DirectX if its path needs it, sets the video mode
 * and palette and draws four frames; the screen is then read back pixel by pixel. They shut the
 * platform down before each Show, so that one path does not inherit the state of another.
 */
#include "engine/core/LumoUpdateRegion.h"
#include "engine/database/LumoChunkTypeRegistry.h"
#include "engine/graphics/Pictures.h"
#include "engine/graphics/screen/LumoDXScreenDevice.h"
#include "engine/graphics/worlds/LumoGfxWorldFactory.h"
#include "engine/graphics/worlds/LumoKeyedPixmapWorld.h"
#include "engine/raster/LumoDXRasterizerFactory.h"
#include "engine/sound/LumoDXSoundManager.h"
#include "engine/startup/LumoInitDirectX.h"
#include "engine/startup/LumoStandardChunkTypes.h"
#include "engine/window/WindowedApplication.h"
#include "platform/system/ProcessWide.h"
#include "support/Errors.h"

namespace {

using platform::PixelFormat;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(LumoStandardChunkTypes, AreUnloadedFromTheReferringToTheReferredTo) {
    LumoRegisterStandardChunkTypes();
    std::vector<uint32_t> types;
    for (const LumoChunkType& entry : LumoChunkTypeRegistry()) types.push_back(entry.type);
    EXPECT_THAT(types, ElementsAre(LumoFourCC("3DSh"), LumoFourCC("3DMa"), LumoFourCC("Canv"), LumoFourCC("Pale"),
                                   LumoFourCC("Wave")));
    EXPECT_NE(dynamic_cast<LumoCanvas*>(LumoFindChunkFactory(LumoFourCC("Canv"))().get()), nullptr);
}

TEST(LumoInitDirectX, StartsEachPartOnceAndCarriesTheSubscribersOver) {
    WindowedApplication application;
    MessageRecorder first(GetScreenDevice()), second(GetScreenDevice());
    // Runs while the second subscriber is being told, and so proves that the first was told before
    // it. Take also empties the first recorder for the next message.
    second.onMessage = [&](LumoMessage, void*) { EXPECT_THAT(first.Take(), ElementsAre(kScreenDeviceReplaced)); };
    GetScreenDevice().SetFlipMode(5);

    LumoInitDirectX(kLumoDirectDraw);
    const LumoDXScreenDevice* device = LumoDXScreenDevice::GetCurrent();
    ASSERT_NE(device, nullptr);
    // The 5 set on the old device does not come back from the new one, which reports 1.
    EXPECT_EQ(device->GetFlipMode(), 1);
    EXPECT_THAT(second.Take(), ElementsAre(kScreenDeviceReplaced));
    EXPECT_NE(dynamic_cast<LumoDXRasterizerFactory*>(&LumoRasterizerFactory::GetCurrent()), nullptr);
    EXPECT_EQ(dynamic_cast<LumoDXSoundManager*>(LumoSoundManager::Get()), nullptr);

    const LumoGfxWorldFactory& factory = LumoGfxWorldFactory::GetFactory();
    EXPECT_EQ(factory.CreateWorld(kWorldSurface)->GetWorldFlags(), kDXSurfaceWorldFlags);
    EXPECT_EQ(factory.CreateWorld(0x2)->GetWorldFlags(), kKeyedPixmapWorldFlags);
    // The kind of texture world depends on the current renderer. The info is declared before the
    // scoped value that points to it, and so outlives it.
    const LumoRendererInfo direct3D{0, LumoRasterizerKind::Direct3D, "", 0, 0};
    const LumoScopedValue renderer(LumoCurrentRendererInfo, &direct3D);
    EXPECT_EQ(factory.CreateTextureWorld()->GetWorldFlags(), kDXTextureWorldFlags);

    // DirectDraw is already running, so only sound is added: the flags become 3, and no second
    // replacement message may arrive.
    LumoInitDirectX(kLumoDirectDraw | kLumoDirectSound);
    EXPECT_EQ(LumoGetDirectXFlags(), 3u);
    EXPECT_THAT(second.Take(), IsEmpty());
    EXPECT_NE(dynamic_cast<LumoDXSoundManager*>(LumoSoundManager::Get()), nullptr);
}

TEST(LumoInitDirectX, AFailedStartLeavesTheOldScreen) {
    // Here no WindowedApplication exists, unlike in the test above. The failure must leave no
    // flag, no device and no DirectDraw surface factory behind.
    EXPECT_LUMO_ERROR(CantBuild, LumoInitDirectX(kLumoDirectDraw));
    EXPECT_EQ(LumoGetDirectXFlags(), 0u);
    EXPECT_EQ(LumoDXScreenDevice::GetCurrent(), nullptr);
    EXPECT_EQ(LumoGfxWorldFactory::GetFactory().CreateWorld(kDXSurfaceWorldFlags), nullptr);
}

// Only DirtyRectangles does without DirectDraw, and only SharedDesktop keeps the desktop's video
// mode.
enum class Path { DirtyRectangles, Flipping, CopyingRegions, SharedDesktop };
constexpr Path kPaths[] = {Path::DirtyRectangles, Path::Flipping, Path::CopyingRegions, Path::SharedDesktop};

/// A program that has set its screen up for one way of presenting, and moves a sprite over a backdrop.
class Show {
public:
    explicit Show(Path path) : path_(path) {
        if (path != Path::DirtyRectangles) LumoInitDirectX(kLumoDirectDraw);
        // Fetched after the start, which replaces the device; a reference taken earlier would not
        // be to the new one.
        LumoWinScreenDevice& screen = GetScreenDevice();
        for (const LumoVideoMode& mode : screen.GetDrivers().front().modes)
            if (path != Path::SharedDesktop && mode.width == 640 && mode.depth == screen.GetDepth())
                screen.SetVideoMode(&mode);
        // Flip mode 1 makes the full-screen path copy regions, and 0 lets it flip.
        screen.SetFlipMode(path == Path::CopyingRegions);
        EXPECT_EQ(canvas_.IsScreenBacked(), path != Path::DirtyRectangles);

        for (const auto& [index, color] :
             {std::pair{0, kLumoBlack}, {40, kRed}, {41, kGreen}, {42, kBlue}, {43, kMagenta}})
            palette->SetEntry(color, index);
        screen.GetPaletteDriver().SetPalette(*palette);
        sprite_ = screen.CreateOffscreenWorld();
        sprite_->Create(20, 10, nullptr, kMagenta);
        sprite_->FillRect(kMagenta);
        // Magenta is the transparent key, so the five left columns of the sprite let the backdrop
        // through.
        sprite_->FillRect(kRed, LumoRect{5, 0, 20, 10});

        // A picture with a palette of its own, which no raw copy can draw.
        badge_.SetPalette(badgePalette_.get());
        // The badge is never painted, yet has to appear green, the one colour given to its own
        // palette. Index 0 of the screen's palette is black, so copied indices would show the
        // wrong colour.
        badge_.Create(4, 4, nullptr, std::nullopt, 8);
    }

    void DrawFrames() {
        // The first frame counts the whole screen as changed, which paints the backdrop everywhere
        // once.
        LumoShortRect before{0, 0, 640, 480};
        // The sprite is cut off at the left edge, then overlaps its previous place (300 to 310),
        // and is cut off at the right edge.
        for (const int x : {-7, 300, 310, 630}) {
            const LumoShortRect now = LumoShortRect::From(LumoRect::At(x, 100, 20, 10));
            canvas_.IncludeRect({0, 0, 640, 480});
            LumoGfxWorld& world = *canvas_.GetWorld();
            {
                const LumoWorldLock lock(world);
                // After a flip the back buffer does not hold the frame just shown, so everything
                // is painted again. The other paths only erase the sprite's last place.
                world.FillRect(kBlue, (path_ == Path::Flipping ? LumoShortRect{0, 0, 640, 480} : before).ToRect());
                badge_.DrawTo(world, 1, 1);
                sprite_->DrawTo(world, x, 100);
            }
            // Both rectangles are needed: the old one to remove the sprite, the new one to show
            // it. The lock has ended by now, before Present.
            LumoUpdateRegion changed;
            changed.Add(before);
            changed.Add(now);
            canvas_.Present(nullptr, &changed);
            before = now;
        }
    }

    const std::unique_ptr<LumoPalette> palette = RandomPalette(3);

private:
    Path path_;
    WindowedApplication application_;
    // Taken from application_, which must therefore be declared first. Both exist before the
    // constructor's body starts DirectX.
    LumoDisplayCanvas& canvas_ = application_.display->GetCanvas();
    std::unique_ptr<LumoGfxWorld> sprite_;
    // The badge gets only a pointer to this palette, so it is declared first and destroyed last.
    const std::unique_ptr<LumoPalette> badgePalette_ = MakePalette({kGreen});
    LumoKeyedPixmapWorld badge_;
};

/// How many pixels of the screen differ from the last frame of a show whose sprite has that colour.
int CountWrongPixels(LumoRGBColor spriteColor) {
    const platform::DeviceContext screen = platform::DeviceContext::ForScreen();
    int wrong = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            // The last frame puts the sprite at 630: columns 630 to 634 are transparent, 635 to
            // 639 are visible and the rest lies off the screen. Right and bottom edges are
            // exclusive.
            const LumoRGBColor expected = LumoRect{635, 100, 640, 110}.Contains(LumoPoint{x, y}) ? spriteColor
                                          : LumoRect{1, 1, 5, 5}.Contains(LumoPoint{x, y})       ? kGreen
                                                                                                 : kBlue;
            wrong += screen.GetPixel({x, y}) != expected.ToPlatform();
        }
    }
    return wrong;
}

TEST(Presenting, EveryPathPutsTheSamePictureOnTheDisplay) {
    for (const PixelFormat format : {PixelFormat::Indexed8, PixelFormat::Rgb565, PixelFormat::Rgb32}) {
        for (const Path path : kPaths) {
            platform::ShutDown();
            SetDesktop(format);
            Show show(path);
            show.DrawFrames();
            EXPECT_EQ(CountWrongPixels(kRed), 0) << BitsPerPixel(format) << " bits, path " << static_cast<int>(path);
        }
    }
}

TEST(Presenting, ANewPaletteRecoloursAnEightBitDisplayWithoutARedraw) {
    for (const Path path : kPaths) {
        platform::ShutDown();
        Show show(path);
        show.DrawFrames();
        // Forgets the changes made by drawing, so that HasChanged below can only report the new
        // palette.
        platform::Screen::Get().GetFrameBuffer().TakeChangedArea();

        // The sprite's pixels keep index 40, so changing that entry must turn them white while
        // backdrop and badge stay as they are.
        show.palette->SetEntry(kLumoWhite, 40);
        GetScreenDevice().GetPaletteDriver().SetPalette(*show.palette);
        EXPECT_EQ(CountWrongPixels(kLumoWhite), 0) << "path " << static_cast<int>(path);
        EXPECT_TRUE(platform::Screen::Get().GetFrameBuffer().HasChanged());
    }
}

}  // namespace
