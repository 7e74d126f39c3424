#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "engine/core/LumoNotifier.h"
#include "engine/core/LumoRetarget.h"
#include "engine/graphics/screen/LumoPaletteDriver.h"
#include "engine/graphics/screen/LumoRendererInfo.h"
#include "engine/graphics/screen/LumoScreenDriver.h"
#include "platform/drawing/DeviceContext.h"

class LumoGfxWorld;

/// A screen device's hold on the display.
struct LumoScreenRetarget : LumoRetarget {
    LumoScreenRetarget() : LumoRetarget(LumoRetargetType::Screen) {}

    platform::DeviceContext context = platform::DeviceContext::ForScreen();
};

struct LumoVideoMemory {
    uint32_t total = 0;
    uint32_t free = 0;
};

/// The process-wide description of the display: its size and depth, its drivers, modes and renderers, and its palette
/// driver. This class draws through device contexts in whatever mode the desktop has, and is the base of the DirectDraw
/// device. Subscribers hear of mode changes.
class LumoWinScreenDevice : public LumoNotifier {
public:
    /// An option of `SetVideoMode`: keep the screen's drawing surface in system memory.
    static constexpr uint32_t kUseSystemMemory = 1;

    LumoWinScreenDevice();
    ~LumoWinScreenDevice() override;

    /// The current device; the first call makes one of this class.
    static LumoWinScreenDevice& GetScreenDevice();

    /// Deletes the current device and installs another.
    static void SetScreenDevice(std::unique_ptr<LumoWinScreenDevice> device);

    virtual int GetWidth();
    virtual int GetHeight();
    virtual int GetDepth();
    virtual LumoVideoMemory GetVideoMemory() { return {}; }

    /// Switches to one of the drivers' modes, or with none back to the desktop's. Returns whether it did.
    virtual bool SetVideoMode(const LumoVideoMode* /*mode*/, uint32_t /*options*/ = 0) { return true; }

    virtual void SetFlipMode(int mode) { flipMode_ = mode; }
    int GetFlipMode() const { return flipMode_; }

    /// Whether the screen's drawing surface is, or must be, in system memory.
    bool UsesSystemMemory() const { return systemMemory_; }
    void SetUsesSystemMemory(bool systemMemory) { systemMemory_ = systemMemory; }

    /// Whether a frame reaches the screen by copying what changed, so that the back buffer keeps its picture.
    bool PresentsRegions() const { return flipMode_ != 0 || systemMemory_; }

    /// Makes the device's own kind of driver on first request.
    LumoPaletteDriver& GetPaletteDriver();
    void SetPaletteDriver(std::unique_ptr<LumoPaletteDriver> driver);

    /// Takes over the colours that a palette driver has just realized.
    virtual void RestorePalette() {}

    /// An empty world of the kind that suits this screen best.
    virtual std::unique_ptr<LumoGfxWorld> CreateOffscreenWorld();

    /// The world that is the screen, if the device has one.
    virtual LumoGfxWorld* GetScreenWorld() { return nullptr; }

    /// Lets go of whatever depends on the display window.
    virtual void Close() {}

    platform::DeviceContext& GetDisplayContext() { return retarget_->context; }
    LumoScreenRetarget& GetRetarget() { return *retarget_; }

    /// The `LumoScreenDriver` kind of the driver in use, and the `LumoVideoMode` flags of the mode in use.
    uint16_t GetDeviceKind() const { return deviceKind_; }
    uint16_t GetModeFlags() const { return modeFlags_; }

    const std::list<LumoScreenDriver>& GetDrivers() const { return drivers_; }
    const std::vector<LumoRendererInfo>& GetRenderers() const { return renderers_; }

protected:
    /// For a derived device, which brings its own attachment and builds its own lists.
    explicit LumoWinScreenDevice(std::unique_ptr<LumoScreenRetarget> retarget);

    /// Makes `GetScreenDevice` answer with a device for a scope: one that is still being built, or taken down.
    class ScopedCurrent {
    public:
        explicit ScopedCurrent(LumoWinScreenDevice& device);
        ScopedCurrent(const ScopedCurrent&) = delete;
        ScopedCurrent& operator=(const ScopedCurrent&) = delete;
        ~ScopedCurrent();

    private:
        LumoWinScreenDevice* previous_;
    };

    virtual std::unique_ptr<LumoPaletteDriver> CreatePaletteDriver();
    virtual void BuildDriverList();
    virtual void BuildRendererList();

    uint16_t deviceKind_ = LumoScreenDriver::kPrimaryDisplay;
    uint16_t modeFlags_ = 0;
    std::list<LumoScreenDriver> drivers_;  ///< A list, because modes point at their driver.
    std::vector<LumoRendererInfo> renderers_;

private:
    const std::unique_ptr<LumoScreenRetarget> retarget_;
    std::unique_ptr<LumoPaletteDriver> paletteDriver_;
    int flipMode_ = 0;
    bool systemMemory_ = false;
};

/// Short for `LumoWinScreenDevice::GetScreenDevice`.
inline LumoWinScreenDevice& GetScreenDevice() { return LumoWinScreenDevice::GetScreenDevice(); }
