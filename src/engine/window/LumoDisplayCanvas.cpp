/*
 * Collects drawing in an off-screen world that covers just the dirty rectangle, and copies parts
 * of it to the window's world. The rectangle is in canvas coordinates; the world has its size, and
 * its origin lies at the rectangle's corner. If the window's world has a back buffer of its own,
 * drawing goes there, IncludeRect and SetDirtyRect do nothing, and Present flips or presents a
 * region.
 */
#include "engine/window/LumoDisplayCanvas.h"

#include "engine/core/LumoUpdateRegion.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/graphics/worlds/LumoWorldLock.h"

namespace {

LumoShortRect ClipTo(const LumoCanvas& canvas, const LumoShortRect& rect) {
    return rect.Intersection(LumoShortRect::From({0, 0, canvas.GetWidth(), canvas.GetHeight()}));
}

}  // namespace

LumoDisplayCanvas::LumoDisplayCanvas() { LumoDisplayCanvas::RecreateBackBuffer(); }

LumoGfxWorld* LumoDisplayCanvas::GetWorld() { return IsScreenBacked() ? GetWindowWorld() : backBuffer_.get(); }

bool LumoDisplayCanvas::IsScreenBacked() { return GetWindowWorld() && GetWindowWorld()->HasBackBuffer(); }

void LumoDisplayCanvas::UpdateSize() {
    const int oldWidth = GetWidth(), oldHeight = GetHeight();
    LumoCanvas::UpdateSize();
    if (IsScreenBacked() || (GetWidth() == oldWidth && GetHeight() == oldHeight)) return;

    // A smaller canvas can cut the dirty rectangle: one from 300 to 400 across ends at 320 when
    // the width becomes 320. An unchanged rectangle keeps its world.
    const LumoShortRect clipped = ClipTo(*this, dirty_);
    if (clipped.IsEmpty())
        Reset();
    else if (clipped != dirty_)
        SetDirtyRect(clipped);
    backBuffer_->SetOrigin(dirty_.left, dirty_.top);
}

void LumoDisplayCanvas::IncludeRect(const LumoShortRect& rect) {
    // A rectangle that is already covered must not reach SetDirtyRect, which makes the world anew.
    if (IsScreenBacked() || dirty_.Contains(rect)) return;
    SetDirtyRect(dirty_.IsEmpty() ? rect : dirty_.Union(rect));
}

void LumoDisplayCanvas::SetDirtyRect(const LumoShortRect& rect) {
    if (IsScreenBacked()) return;
    // `rect` may be the dirty rectangle itself.
    const LumoShortRect clipped = ClipTo(*this, rect);
    // The world is freed and created again below, so its locks are released first and their count
    // is put back at the end, for callers that still have to unlock.
    const int lockCount = backBuffer_->GetLockCount();
    backBuffer_->ForceUnlock();
    ClearDirty();
    if (clipped.IsEmpty()) {
        // The world keeps a size of 1 by 1 while nothing is dirty; the empty rectangle stops
        // CopyToWindow from copying it.
        backBuffer_->Create(1, 1);
    } else {
        backBuffer_->Create(clipped.Width(), clipped.Height());
        backBuffer_->SetOrigin(clipped.left, clipped.top);
        dirty_ = clipped;
    }
    if (lockCount != 0) backBuffer_->RestoreLockCount(lockCount);
}

void LumoDisplayCanvas::Present(const LumoShortRect* rect, const LumoUpdateRegion* region) {
    LumoGfxWorld* window = GetWindowWorld();
    if (!window) return;
    if (IsScreenBacked()) {
        if (GetScreenDevice().PresentsRegions())
            window->PresentRegion(region);
        else
            window->Flip(false);
    } else if (region) {
        const LumoWorldLock lock(*backBuffer_);
        const LumoWorldLock windowLock(*window);
        for (const LumoShortRect& part : *region) CopyToWindow(part);
    } else {
        // Without a rectangle, everything dirty is copied.
        CopyToWindow(rect ? *rect : dirty_);
    }
}

void LumoDisplayCanvas::ClearDirty() {
    backBuffer_->Free();
    fullPresent_ = true;
    dirty_ = {};
}

void LumoDisplayCanvas::Reset() {
    ClearDirty();
    backBuffer_->Create(1, 1);
}

void LumoDisplayCanvas::RecreateBackBuffer() {
    fullPresent_ = true;
    dirty_ = {};
    backBuffer_ = GetScreenDevice().CreateOffscreenWorld();
    backBuffer_->Create(1, 1);
}

void LumoDisplayCanvas::CopyToWindow(const LumoShortRect& rect) {
    const LumoShortRect part = rect.Intersection(dirty_);
    if (part.IsEmpty()) return;
    // The source counts from the corner of the dirty rectangle, the target from that of the
    // canvas. With the corner at 100, 50, a part at 120, 60 is taken from 20, 10 and drawn at 120,
    // 60.
    backBuffer_->DrawRectTo(*GetWindowWorld(), part.Moved(-dirty_.left, -dirty_.top).ToRect(), part.left, part.top);
}
