/*
 * Readies a software draw in its constructor: sets the 16-bit layout, locks a mask for reading and
 * selects the colour tables of an 8-bit destination.
 */
#include "engine/graphics/worlds/LumoBlitSetup.h"

#include "engine/blit/LumoPixelState.h"
#include "engine/graphics/colour/LumoScreenTables.h"

LumoBlitSetup::LumoBlitSetup(LumoGfxWorld& destination, LumoGfxWorld* mask, int blendMode, int blendLevel)
    : layout_(LumoUse565, destination.Is565()) {
    if (blendMode != 0) options_.blendLevel = blendLevel;
    if (mask) {
        maskPixels_ = maskLock_.emplace(*mask, LumoPixelAccess::ReadOnly).GetBuffer();
        // The options point into this object and must not outlive it.
        options_.mask = &maskPixels_;
    }
    if (destination.GetDepth() == 8) LumoSelectRasterBuffers(destination.GetPalette());
}
