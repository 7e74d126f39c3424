#pragma once

#include "engine/core/LumoScope.h"
#include "engine/core/LumoWindowState.h"
#include "engine/graphics/Pictures.h"
#include "engine/graphics/screen/LumoDXScreenDevice.h"
#include "engine/graphics/worlds/LumoDXSurfaceWorld.h"
#include "platform/display/Window.h"

/// A main window, and a DirectDraw screen device on the cards that the test has described by then.
class DirectDrawFixture : public testing::Test {
protected:
    static platform::DisplayDriver& Card() { return platform::DisplayDrivers().front(); }

    static LumoDXScreenDevice& Device() {
        if (!LumoDXScreenDevice::GetCurrent())
            LumoWinScreenDevice::SetScreenDevice(std::make_unique<LumoDXScreenDevice>());
        return *LumoDXScreenDevice::GetCurrent();
    }

    /// The first mode of that depth, which is 640 by 480.
    static bool SetMode(int depth, uint32_t options = 0) {
        for (const LumoVideoMode& mode : Device().GetDrivers().front().modes)
            if (mode.depth == depth) return Device().SetVideoMode(&mode, options);
        return false;
    }

    static LumoDXSurfaceWorld& ScreenWorld() { return static_cast<LumoDXSurfaceWorld&>(*Device().GetScreenWorld()); }

    platform::Window window_{{"test"}, "test", 640, 480};
    LumoScopedValue<platform::Window*> mainWindow_{LumoMainWindow, &window_};
};
