/*
 * Forwards a window's drawing, locking and surface queries to the screen world if there is one,
 * and otherwise works through the window's own device context. Locks are counted: the outermost
 * `Lock` takes the context and the last `Unlock` gives it back. Without a screen world, pixel
 * locks come down to the same context lock. Every lock needs its matching unlock.
 */
#include "engine/graphics/worlds/LumoWinWindowPortWorld.h"

#include "engine/core/LumoWindowState.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "platform/display/Window.h"

namespace {

/// Asked for every time, because it goes with the device that owns it.
LumoGfxWorld* ScreenWorld() { return GetScreenDevice().GetScreenWorld(); }

}  // namespace

LumoWinWindowPortWorld::LumoWinWindowPortWorld() { SetPixelDepth(GetScreenDevice().GetDepth()); }

int LumoWinWindowPortWorld::GetWidth() {
    if (LumoGfxWorld* screen = ScreenWorld()) return screen->GetWidth();
    // With neither a screen world nor a window the size is 0.
    return retarget_.window ? retarget_.window->GetWidth() : 0;
}

int LumoWinWindowPortWorld::GetHeight() {
    if (LumoGfxWorld* screen = ScreenWorld()) return screen->GetHeight();
    return retarget_.window ? retarget_.window->GetHeight() : 0;
}

// Read from the device on each call, so it does not depend on the depth stored by the constructor.
int LumoWinWindowPortWorld::GetDepth() { return GetScreenDevice().GetDepth(); }

LumoWorldFlags LumoWinWindowPortWorld::GetWorldFlags() {
    LumoGfxWorld* screen = ScreenWorld();
    return screen ? screen->GetWorldFlags() : kWindowPortWorldFlags;
}

// Without a screen world there are no pixels to address, and the empty buffer says so.
LumoPixelBuffer LumoWinWindowPortWorld::GetBuffer() {
    LumoGfxWorld* screen = ScreenWorld();
    return screen ? screen->GetBuffer() : LumoPixelBuffer{};
}

void LumoWinWindowPortWorld::DrawTo(LumoGfxWorld& destination, int x, int y, LumoGfxWorld* mask) {
    if (LumoGfxWorld* screen = ScreenWorld()) return screen->DrawTo(destination, x, y, mask);
    LumoGfxWorld::DrawTo(destination, x, y, mask);
}

void LumoWinWindowPortWorld::DrawRectTo(LumoGfxWorld& destination, const LumoRect& source, int x, int y,
                                        LumoGfxWorld* mask) {
    if (LumoGfxWorld* screen = ScreenWorld()) return screen->DrawRectTo(destination, source, x, y, mask);
    LumoGfxWorld::DrawRectTo(destination, source, x, y, mask);
}

void LumoWinWindowPortWorld::DrawRectScaledTo(LumoGfxWorld& destination, const LumoRect& source,
                                              const LumoRect& target) {
    if (LumoGfxWorld* screen = ScreenWorld()) return screen->DrawRectScaledTo(destination, source, target);
    LumoGfxWorld::DrawRectScaledTo(destination, source, target);
}

void LumoWinWindowPortWorld::FillRect(std::optional<LumoRGBColor> color, std::optional<LumoRect> rect) {
    if (LumoGfxWorld* screen = ScreenWorld()) return screen->FillRect(color, rect);
    LumoGfxWorld::FillRect(color, rect);
}

bool LumoWinWindowPortWorld::ClaimWindow() {
    if (!LumoMainWindow) LumoMainWindow = retarget_.window;
    return retarget_.window != nullptr;
}

void LumoWinWindowPortWorld::Lock() {
    // The count rises even without a window, which keeps the matching `Unlock` in balance. Inner
    // locks reuse the context that the first one took.
    if (++lockCount_ > 1 || !ClaimWindow()) return;
    platform::DeviceContext& context = retarget_.context.emplace(retarget_.window->GetContext());
    retarget_.drawInfo.context = &context;
    // The screen world gets one lock from here, however deeply these are nested. The palette steps
    // below serve only the window's own context.
    if (LumoGfxWorld* screen = ScreenWorld()) return screen->Lock();

    LumoPaletteDriver& driver = GetScreenDevice().GetPaletteDriver();
    if (const auto palette = driver.GetHPalette()) {
        context.SelectPalette(palette);
        if (!driver.IsPaletteOnly()) context.RealizePalette();
    }
}

void LumoWinWindowPortWorld::Unlock() {
    // No context means that the first lock found no window, so there is nothing to give back.
    if (--lockCount_ > 0 || !retarget_.context) return;
    // Undoes `Lock` in reverse. The pointer in the draw info is cleared before the context it
    // points to is destroyed.
    if (LumoGfxWorld* screen = ScreenWorld()) screen->Unlock();
    retarget_.drawInfo.context = nullptr;
    retarget_.context.reset();
}

void LumoWinWindowPortWorld::LockPixels(LumoPixelAccess access) {
    // Counted apart from context locks, so that without a screen world only the outermost pixel
    // lock calls `Lock`.
    ++pixelLockCount_;
    if (!ClaimWindow()) return;
    if (LumoGfxWorld* screen = ScreenWorld()) {
        // Inner locks go through too: one of them may write, or come after a context lock.
        screen->LockPixels(access);
        // Copied after the call, so that this world's flags match the state the lock left the
        // screen world in.
        lockFlags_ = screen->GetLockFlags();
    } else if (pixelLockCount_ == 1) {
        Lock();
    }
}

void LumoWinWindowPortWorld::UnlockPixels() {
    --pixelLockCount_;
    if (!retarget_.window) return;
    if (LumoGfxWorld* screen = ScreenWorld()) {
        screen->UnlockPixels();
        // The flags are taken again, since the screen world may still be locked by an outer call.
        lockFlags_ = screen->GetLockFlags();
    } else if (pixelLockCount_ == 0) {
        Unlock();
    }
}

void LumoWinWindowPortWorld::LockDC() {
    // The window's context is taken first and the screen world's second. `UnlockDC` releases them
    // the other way round.
    Lock();
    if (LumoGfxWorld* screen = ScreenWorld()) screen->LockDC();
}

void LumoWinWindowPortWorld::UnlockDC() {
    if (LumoGfxWorld* screen = ScreenWorld()) screen->UnlockDC();
    Unlock();
}

LumoDrawInfo LumoWinWindowPortWorld::GetDrawInfo() {
    LumoGfxWorld* screen = ScreenWorld();
    // While the screen world offers no context, the window's own draw info stands in. Its context
    // is null again after the last `Unlock`.
    return screen && screen->GetDrawInfo().context ? screen->GetDrawInfo() : retarget_.drawInfo;
}

LumoGfxWorld* LumoWinWindowPortWorld::GetDXSurfaceWorld() { return ScreenWorld(); }

bool LumoWinWindowPortWorld::IsInVideoMemory() { return ScreenWorld() && ScreenWorld()->IsInVideoMemory(); }

bool LumoWinWindowPortWorld::HasBackBuffer() { return ScreenWorld() && ScreenWorld()->HasBackBuffer(); }

void LumoWinWindowPortWorld::Flip(bool wait) {
    if (LumoGfxWorld* screen = ScreenWorld()) screen->Flip(wait);
}

// True without a screen world, unlike the queries around it: no flip can be pending, so a caller
// that polls for the end does not wait forever.
bool LumoWinWindowPortWorld::IsFlipDone() { return !ScreenWorld() || ScreenWorld()->IsFlipDone(); }

bool LumoWinWindowPortWorld::GetSurfaceState() { return ScreenWorld() && ScreenWorld()->GetSurfaceState(); }

void LumoWinWindowPortWorld::PresentRegion(const LumoUpdateRegion* region) {
    // Without a screen world drawing has already gone to the window, which leaves nothing to
    // present.
    if (LumoGfxWorld* screen = ScreenWorld()) screen->PresentRegion(region);
}
