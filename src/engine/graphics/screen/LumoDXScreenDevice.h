#pragma once

#include <memory>

#include "engine/core/LumoScope.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "platform/display/DisplayDevice.h"

class LumoDXSurfaceWorld;

struct LumoDXScreenRetarget : LumoScreenRetarget {
    std::unique_ptr<platform::DisplayDevice> directDraw;  ///< None once the device is closed.
};

/// The screen device that takes the display for itself: it switches modes, and its screen world is a surface with a
/// back buffer. It starts out sharing the desktop.
class LumoDXScreenDevice : public LumoWinScreenDevice {
public:
    /// Throws CantOpen without a primary display driver, and CantBuild without `LumoMainWindow` or a 3-D interface.
    LumoDXScreenDevice();
    ~LumoDXScreenDevice() override;

    /// The current screen device, if it is of this class.
    static LumoDXScreenDevice* GetCurrent();

    int GetWidth() override { return mode_.width; }
    int GetHeight() override { return mode_.height; }
    int GetDepth() override { return mode_.depth; }
    LumoVideoMemory GetVideoMemory() override;

    /// Subscribers hear `kDisplayModeLeaving`, and then `kDisplayModeSet` or, on a secondary display,
    /// `kDisplayModeSetWithSize`: also when the mode is refused. Runs the periodicals for a second before it returns.
    bool SetVideoMode(const LumoVideoMode* mode, uint32_t options = 0) override;

    void SetFlipMode(int mode) override;
    void RestorePalette() override;
    std::unique_ptr<LumoGfxWorld> CreateOffscreenWorld() override;

    /// Made on first request; none once the device is closed.
    LumoGfxWorld* GetScreenWorld() override;

    /// Gives the display back to the desktop.
    void Close() override;

    /// The opened driver; none once the device is closed. Every change of mode replaces it.
    platform::DisplayDevice* GetDirectDraw() const { return attachment_.directDraw.get(); }

    /// The palette of all 8-bit surfaces, which starts with the screen's colours; none at other depths.
    std::shared_ptr<platform::SurfacePalette> CreateDDPalette();

    /// The renderer's kind of 3-D device on the target, or else a lesser one; none for the software renderer.
    std::unique_ptr<platform::Device3D> Select3DDevice(const LumoRendererInfo& renderer, LumoDXSurfaceWorld* target);

protected:
    std::unique_ptr<LumoPaletteDriver> CreatePaletteDriver() override;
    void BuildDriverList() override;
    void BuildRendererList() override;

private:
    void OpenDirectDraw(const LumoScreenDriver* driver);
    void ReleaseDirectDraw();
    void ReadDisplayMode();

    LumoScopedValue<bool> use565_;  ///< The mode decides `LumoUse565` for as long as the device lives.
    LumoDXScreenRetarget& attachment_ = static_cast<LumoDXScreenRetarget&>(GetRetarget());
    platform::DisplayMode mode_;
    std::shared_ptr<platform::SurfacePalette> palette_;
    std::unique_ptr<LumoDXSurfaceWorld> screenWorld_;
};
