/*
 * Gives the deep masks one shared palette in which entry n is the grey for blend level n, so a
 * stored index is both a weight and a visible shade.
 */
#include "engine/graphics/worlds/LumoDeepMaskWorld.h"

#include <array>

#include "engine/graphics/colour/LumoPalette.h"
#include "platform/system/ProcessWide.h"

namespace {

struct GreyMaskPalette : LumoPalette {
    GreyMaskPalette() {
        std::array<LumoRGBColor, kLumoMaxBlendLevel + 1> greys;
        for (size_t level = 0; level < greys.size(); ++level) {
            // Spreads the levels evenly with exact ends: for a top level of 15, level 1 gives
            // 65535 / 15 = 4369 and level 15 gives 65535.
            const auto grey = static_cast<uint16_t>(level * 0xFFFF / kLumoMaxBlendLevel);
            greys[level] = {grey, grey, grey};
        }
        SetEntries(greys);
        SetPrivate(true);
    }
};

constinit platform::ProcessWide<GreyMaskPalette> greyMaskPalette;

}  // namespace

LumoPalette& LumoGreyMaskPalette() { return *greyMaskPalette; }

LumoDeepMaskWorld::LumoDeepMaskWorld() { SetPalette(&LumoGreyMaskPalette()); }

std::unique_ptr<LumoGfxWorld> LumoDeepMaskWorld::CreateInstance() { return std::make_unique<LumoDeepMaskWorld>(); }
