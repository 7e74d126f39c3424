/*
 * Keeps a picture in a platform bitmap that can be reached through a device context or a pixel
 * buffer. `Allocate` replaces the bitmap, chooses its colours and then publishes both routes in
 * the retarget. `CopyIn` fills it from another world, by way of a temporary pixmap if the source
 * cannot draw here directly.
 */
#include "engine/graphics/worlds/LumoWinPixmapWorld.h"

#include <array>

#include "engine/blit/LumoPixelState.h"
#include "engine/core/LumoError.h"
#include "engine/core/LumoScope.h"
#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"

namespace {

platform::PixelFormat FormatOfDepth(int depth) {
    switch (depth) {
        case 1: return platform::PixelFormat::Indexed1;
        case 4: return platform::PixelFormat::Indexed4;
        case 8: return platform::PixelFormat::Indexed8;
        // The layout follows the global setting at the time of the call, which `CopyIn` switches
        // for its temporary pixmap.
        case 16: return LumoUse565 ? platform::PixelFormat::Rgb565 : platform::PixelFormat::Rgb555;
        case 32: return platform::PixelFormat::Rgb32;
        default: throw LumoError(LumoErrorCode::OsError, static_cast<int>(std::errc::invalid_argument));
    }
}

}  // namespace

std::unique_ptr<LumoGfxWorld> LumoWinPixmapWorld::CreateInstance() { return std::make_unique<LumoWinPixmapWorld>(); }

void LumoWinPixmapWorld::Create(int width, int height, LumoGfxWorld* source, std::optional<LumoRGBColor>, int depth) {
    if (!source) return Allocate(width, height, depth);
    Allocate(source->GetWidth(), source->GetHeight(), depth);
    CopyIn(*source);
}

void LumoWinPixmapWorld::Free() {
    // The draw info and the palette selection are withdrawn before the bitmap behind them is
    // released.
    retarget_.drawInfo = {};
    retarget_.context.SelectPalette(nullptr);
    retarget_.bitmap.Free();
    LumoGfxWorld::Free();
}

void LumoWinPixmapWorld::Allocate(int width, int height, int depth) {
    Free();
    depth = LumoGfxWorld::NormalizeDepth(depth == kScreenDepth ? GetScreenDevice().GetDepth() : depth);

    platform::Bitmap& bitmap = retarget_.bitmap;
    // A row of 10 pixels takes 10 bytes at 8 bits and is padded to 16. At 1 bit it takes 2 and is
    // padded to 4.
    const int rowAlignment = depth < 8 ? 4 : 8;
    const std::error_code error = bitmap.Allocate(width, height, FormatOfDepth(depth), rowAlignment);
    LumoCheck(error, error == std::errc::not_enough_memory ? LumoErrorCode::OutOfMemory : LumoErrorCode::OsError);
    ChooseColors();

    retarget_.buffer = {bitmap.GetRow(0), width, height, depth, bitmap.GetRowBytes()};
    retarget_.drawInfo = {&retarget_.context, &retarget_.buffer};
    SetPixelDepth(depth);
}

void LumoWinPixmapWorld::ChooseColors() {
    platform::Bitmap& bitmap = retarget_.bitmap;
    if (!IsIndexed(bitmap.GetFormat())) return;

    // The order sets the priority: fixed colours at 1 bit even if the world has a palette, then
    // the world's own palette, then the screen's.
    if (bitmap.GetDepth() == 1) {
        bitmap.SetColorTable(std::array{platform::kWhite, platform::kBlack});
    } else if (GetPalette()) {
        bitmap.SetColorTable(GetPalette()->GetColorTable());
    } else if (LumoWinScreenDevice& screen = GetScreenDevice(); screen.GetScreenWorld()) {
        // Takes the colours shown now. Later changes to the screen's palette do not reach this
        // bitmap.
        LumoPalette shown;
        screen.GetPaletteDriver().GetPalette(shown);
        bitmap.SetColorTable(shown.GetColorTable());
    } else {
        // Without a colour table the pixels index the selected palette, and so follow the screen's later changes.
        retarget_.context.SelectPalette(screen.GetPaletteDriver().GetHPalette());
    }
}

void LumoWinPixmapWorld::Paint(const LumoRGBColor& color) {
    platform::Bitmap& bitmap = retarget_.bitmap;
    // Drawing one pixel and reading it back gives the colour's raw value in this bitmap's format.
    retarget_.context.SetPixel({0, 0}, color.ToPlatform());
    bitmap.Fill(bitmap.GetBounds(), bitmap.GetValue(0, 0));
}

void LumoWinPixmapWorld::CopyIn(LumoGfxWorld& source) {
    const std::optional<LumoRGBColor> key = source.GetKeyColor();
    // Painted first, so that pixels the source leaves undrawn as transparent show the key colour.
    if (key) Paint(*key);
    if ((source.GetWorldFlags() & kWorldDeviceContext) || SameFormat(source))
        return source.DrawTo(*this, GetOriginX(), GetOriginY());

    // Such a source can draw only into its own format, from which a device context can convert.
    LumoWinPixmapWorld likeSource;
    // The palette must be set before `Allocate`, which picks the colour table from it.
    likeSource.SetPalette(source.GetPalette());
    {
        // Gives a 16-bit temporary the source's layout. The scope ends the change before any
        // drawing starts.
        const LumoScopedValue layout(LumoUse565, source.Is565());
        likeSource.Allocate(source.GetWidth(), source.GetHeight(), source.GetDepth());
    }
    if (key) likeSource.Paint(*key);
    source.DrawTo(likeSource, 0, 0);
    // Transparent pixels arrive as the key colour painted above, converted like any other colour.
    likeSource.DrawTo(*this, GetOriginX(), GetOriginY());
}
