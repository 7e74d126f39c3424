#include "engine/scene/LumoRenderLink.h"

#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/scene/LumoViewport.h"
#include "engine/scene/LumoWorld.h"
#include "engine/window/LumoDisplayCanvas.h"

LumoRenderLink::LumoRenderLink(LumoWorld& world, LumoViewport& viewport) : world_(world), viewport_(viewport) {}

LumoRenderLink::~LumoRenderLink() = default;

void LumoRenderLink::Render() { RequestPresent(nullptr, false); }

void LumoRenderLink::ReleaseBuffer() { backBuffer_ = {}; }

void LumoRenderLink::RequestPresent(LumoUpdateRegion* region, bool clearRegion) {
    LumoDisplayCanvas* display = viewport_.GetLiveCanvas();
    if (!display) return;
    // One flip shows every viewport, and a second would take it back. Copies must be made for each.
    const bool flips = display->IsScreenBacked() && !GetScreenDevice().PresentsRegions();
    world_.AddUpdateRequest({display, viewport_.GetRect(), region, flips, clearRegion});
}
