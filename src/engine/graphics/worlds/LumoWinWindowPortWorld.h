#pragma once

#include <optional>

#include "engine/graphics/worlds/LumoBufferRetarget.h"
#include "engine/graphics/worlds/LumoGfxWorld.h"
#include "platform/drawing/DeviceContext.h"

namespace platform {
class Window;
}

struct LumoWindowRetarget : LumoBufferRetarget {
    LumoWindowRetarget() : LumoBufferRetarget(LumoRetargetType::Window) {}

    platform::Window* window = nullptr;
    std::optional<platform::DeviceContext> context;  ///< While the world is locked.
};

/// The world of a window, with no pixels of its own. When the screen device has a screen world, that one does the work.
/// Otherwise drawing goes through the window's device context, with the screen's palette realized in it.
class LumoWinWindowPortWorld : public LumoGfxWorld {
public:
    LumoWinWindowPortWorld();

    /// The world does not own its window. Without one, locks only count.
    void SetWindow(platform::Window* window) { retarget_.window = window; }

    int GetWidth() override;
    int GetHeight() override;
    int GetDepth() override;
    LumoWorldFlags GetWorldFlags() override;
    LumoPixelBuffer GetBuffer() override;

    void DrawTo(LumoGfxWorld& destination, int x, int y, LumoGfxWorld* mask = nullptr) override;
    void DrawRectTo(LumoGfxWorld& destination, const LumoRect& source, int x, int y,
                    LumoGfxWorld* mask = nullptr) override;
    void DrawRectScaledTo(LumoGfxWorld& destination, const LumoRect& source, const LumoRect& target) override;
    void FillRect(std::optional<LumoRGBColor> color, std::optional<LumoRect> rect = std::nullopt) override;

    /// Takes the window's device context. The first lock makes the window `LumoMainWindow` unless there is one.
    void Lock() override;
    void Unlock() override;
    void LockPixels(LumoPixelAccess access = LumoPixelAccess::ReadWrite) override;
    void UnlockPixels() override;

    /// With a screen world this is its context rather than the window's, so that all drawing lands in the back buffer.
    void LockDC() override;
    void UnlockDC() override;

    LumoBufferRetarget* GetRetarget() override { return &retarget_; }
    LumoDrawInfo GetDrawInfo() override;

    LumoGfxWorld* GetDXSurfaceWorld() override;
    bool IsPrimary() override { return true; }
    bool IsInVideoMemory() override;
    bool HasBackBuffer() override;
    void Flip(bool wait) override;
    bool IsFlipDone() override;
    bool GetSurfaceState() override;
    void PresentRegion(const LumoUpdateRegion* region) override;

private:
    /// Whether there is a window to lock.
    bool ClaimWindow();

    LumoWindowRetarget retarget_;
    int pixelLockCount_ = 0;
};
