/*
 * Keeps one translator in step with the screen's palette, and points the current drawing tables at
 * it or at a given palette's own. A cleared flag makes the next selection without a palette
 * rebuild the translator first.
 */
#include "engine/graphics/colour/LumoScreenTables.h"

#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "platform/system/ProcessWide.h"

namespace {

struct ScreenTables {
    // The flag outlives the translator, so it must stop vouching for it here.
    ~ScreenTables() { LumoScreenTablesValid = false; }

    LumoColorTranslator translator;
};

constinit platform::ProcessWide<ScreenTables> screenTables;

}  // namespace

LumoColorTranslator& LumoScreenTranslator() { return screenTables->translator; }

void LumoRebuildScreenTables() {
    LumoPalette shown;
    GetScreenDevice().GetPaletteDriver().GetPalette(shown);
    LumoScreenTranslator().CopyTranslatorFrom(shown);
    LumoScreenTablesValid = true;
}

const LumoColorTranslator& LumoSelectRasterBuffers(LumoPalette* palette) {
    if (!palette && !LumoScreenTablesValid) LumoRebuildScreenTables();
    LumoColorTranslator& translator = palette ? *palette : LumoScreenTranslator();
    // Has to come before the pointers below are taken, since they must refer to the finished
    // tables.
    if (translator.IsStale()) translator.BuildInverseTable();
    LumoCurrentInverseCube = translator.GetInverseCube().data();
    LumoCurrentTranslatorEntries = translator.GetTranslatorEntries().data();
    LumoCurrentColorTable555 = translator.GetColorTable555().data();
    return translator;
}
