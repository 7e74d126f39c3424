// The body of a 'Canv' chunk: read as a background's header and as a picture, shown, and stored again.

#include "engine/core/LumoScope.h"
#include "engine/graphics/worlds/LumoCanvas.h"
#include "engine/graphics/worlds/LumoLoadOptions.h"
#include "engine/raster/LumoLMRRasterizer.h"
#include "engine/scene/LumoCanvasHeader.h"
#include "engine/stream/LumoMemoryStream.h"
#include "fuzz/harness/Input.h"
#include "fuzz/harness/Stage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    const fuzz::Stage stage(input.choices);
    const LumoScopedValue paletteMode(
        LumoLoadPaletteMode, input.Chooses(2) ? LumoPaletteMode::KeepStored : LumoPaletteMode::ConvertToScreen);
    const LumoScopedValue atScreenDepth(LumoLoadAtScreenDepth, !input.Chooses(3));
    const LumoLMRRasterizer rasterizer;  // Without one, the factory makes no texture worlds.

    LumoMemoryStream body(input.bytes);
    fuzz::Survives([&] { LumoCanvasHeader().Read(body); });
    body.Seek(0, LumoSeek::Start);

    LumoCanvas canvas;
    if (!fuzz::Survives([&] { canvas.Read(body); })) return 0;
    stage.Show(canvas);
    if (input.Chooses(4)) fuzz::Survives([&] { canvas.Write(body); });
    return 0;
}
