/*
 * Switches the engine to DirectX by replacing the screen device, the rasterizer factory and the
 * sound manager. The flags record which parts have started, so that a repeated request does not
 * replace them again.
 */
#include "engine/startup/LumoInitDirectX.h"

#include <memory>
#include <utility>

#include "engine/graphics/screen/LumoDXScreenDevice.h"
#include "engine/graphics/worlds/LumoDXSurfaceWorld.h"
#include "engine/graphics/worlds/LumoGfxWorldFactory.h"
#include "engine/raster/LumoDXRasterizerFactory.h"
#include "engine/sound/LumoDXSoundManager.h"

namespace {

/// Below the pixmaps, so that only a request for a surface gets one.
constexpr int kSurfaceWorldPriority = -10;

void StartDirectDraw() {
    // Subscribers and flip mode are copied out first, because the old device is gone once the new
    // one is set.
    const auto subscribers = GetScreenDevice().GetSubscribers();
    const int flipMode = GetScreenDevice().PresentsRegions() ? 1 : 0;
    // If the constructor throws, nothing has been replaced and the flag is still clear, so a later
    // call tries again.
    LumoWinScreenDevice::SetScreenDevice(std::make_unique<LumoDXScreenDevice>());
    LumoAddDirectXFlags(kLumoDirectDraw);
    LumoGfxWorldFactory::GetFactory().RegisterKind(LumoDXSurfaceWorld::CreateInstance, kDXSurfaceWorldFlags,
                                                   kSurfaceWorldPriority);

    LumoWinScreenDevice& screen = GetScreenDevice();
    screen.SetFlipMode(flipMode);
    for (LumoSubscriber* subscriber : subscribers) screen.AddSubscriber(subscriber);
    // Sent only after the subscribers have been added, or they would not hear it.
    screen.Broadcast(kScreenDeviceReplaced);
    LumoRasterizerFactory::SetCurrent(std::make_unique<LumoDXRasterizerFactory>());
}

void StartDirectSound() {
    LumoSoundManager::Set(std::make_unique<LumoDXSoundManager>());
    LumoAddDirectXFlags(kLumoDirectSound);
}

}  // namespace

void LumoInitDirectX(LumoDirectXFlags flags) {
    const LumoDirectXFlags due = flags & ~LumoGetDirectXFlags();
    if (due & kLumoDirectDraw) StartDirectDraw();
    if (due & kLumoDirectSound) StartDirectSound();
}
