// The body of a 'Pale' chunk: put on the screen, drawn and blended with, and stored again.

#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/graphics/worlds/LumoKeyedPixmapWorld.h"
#include "engine/stream/LumoMemoryStream.h"
#include "fuzz/harness/Input.h"
#include "fuzz/harness/Stage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Input input(data, size);
    LumoMemoryStream body(input.bytes);
    const fuzz::Stage stage;
    LumoPalette palette;
    if (!fuzz::Survives([&] { palette.Read(body); })) return 0;
    if (input.Chooses(0)) GetScreenDevice().GetPaletteDriver().SetPalette(palette);

    LumoKeyedPixmapWorld picture, target, shown;
    for (LumoGfxWorld* world : {&picture, &target}) {
        world->SetPalette(&palette);
        world->Create(8, 2, nullptr, palette.GetEntry(input.choices), input.Chooses(1) ? 4 : 8);
    }
    // The rectangle covers columns 1 to 6 of 8, so the outer columns keep what Create left there.
    picture.FillRect(LumoRGBColor::FromBytes(input.choices, 90, 200), LumoRect{1, 0, 7, 2});
    picture.SetBlend(1, 7);
    picture.DrawTo(target, 0, 0);
    shown.Create(8, 2, &target);
    // The same choice that put the palette on the screen replaces it here, since `palette` is a
    // local that ends with this call.
    if (input.Chooses(0)) GetScreenDevice().GetPaletteDriver().SetPalette(*QxNode::GetCurrentPalette());

    LumoMemoryStream stored;
    palette.Write(stored);
    // Without going back to the start, the read would begin where the writing stopped.
    stored.Seek(0, LumoSeek::Start);
    LumoPalette again;
    again.Read(stored);
    // Palettes are compared, not bytes, so the stored form may differ from the input as long as it
    // reads back equal.
    fuzz::Expect(again.Equals(palette));
    return 0;
}
