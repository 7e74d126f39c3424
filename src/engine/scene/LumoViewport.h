#pragma once

#include <memory>

#include "engine/core/LumoRect.h"
#include "engine/core/LumoShortRect.h"
#include "engine/scene/Lumo3DAngles.h"
#include "engine/scene/Lumo3DOrientation.h"
#include "engine/scene/Lumo3DSpin.h"
#include "engine/scene/LumoCanvasSlot.h"
#include "engine/scene/LumoCoordinates.h"
#include "engine/scene/LumoMotion.h"
#include "engine/scene/LumoObjectList.h"

class LumoDisplayCanvas;
class LumoLayerRenderer;
class LumoNotifier;
class LumoWorld;

/// Shows a world in a rectangle of a target canvas, from a movable origin. Its motion is that of the origin. Made by
/// `LumoWorld::AddViewport`; the world deletes it, unless someone does so earlier.
class LumoViewport : public LumoMotion {
public:
    ~LumoViewport();

    /// Broadcasts `kViewportDestroyed`, with the viewport.
    static LumoNotifier& Notifier();

    LumoWorld& GetWorld() const { return world_; }

    /// None in a plain `LumoWorld`.
    LumoLayerRenderer* GetRenderer() const { return renderer_.get(); }

    // The target.

    /// The canvas stays attached (see `LumoCanvasSlot`) until the next one is set or the viewport is destroyed.
    void SetTarget(LumoCanvas* canvas);
    LumoCanvas* GetTarget() const { return target_.GetAttached(); }

    /// The target again, if it is the display's canvas.
    LumoDisplayCanvas* GetLiveCanvas() const { return GetTarget() ? liveCanvas_ : nullptr; }

    /// In canvas coordinates. Every frame cuts it down to the target and to the size of the world's background.
    void SetRect(const LumoRect& rect);
    const LumoRect& GetRect() const { return rect_; }

    // The view.

    /// The world point at the rectangle's top-left corner. Any movement redraws the whole view.
    const Lumo3DPoint& GetOrigin() const { return origin_; }
    void SetOrigin(float x, float y, float z);
    void MoveOrigin(float dx, float dy, float dz) { SetOrigin(origin_.x + dx, origin_.y + dy, origin_.z + dz); }

    /// While the orientation is active the angles follow it, from the next frame on.
    const Lumo3DAngles& GetViewAngles() const { return angles_; }
    void SetViewAngles(int a, int b, int c);

    Lumo3DSpin& GetSpin() { return spin_; }
    /// Whether the view stays where it is from one frame to the next.
    bool IsStill() const { return !IsMoving() && !spin_.IsTurning() && !orientation_.IsActive(); }
    Lumo3DOrientation& GetOrientation() { return orientation_; }

    /// Lets the orientation drive the angles and the motion from now on.
    void FromMatrix() { orientation_.FromMatrix(angles_, *this); }

    /// Pauses nest, and callers pair them. While paused, motion and spin rest.
    void SetPaused(bool paused) { pauseCount_ += paused ? 1 : -1; }

    /// What turns world coordinates into canvas coordinates.
    LumoPoint GetViewOffset() const {
        return {rect_.left - LumoTruncate(origin_.x), rect_.top - LumoTruncate(origin_.y)};
    }
    LumoRect ToCanvas(const LumoRect& worldRect) const {
        const LumoPoint offset = GetViewOffset();
        return worldRect.Moved(offset.x, offset.y);
    }

    /// `ToCanvas`, cut to the viewport's rectangle; all zero if nothing is left.
    LumoShortRect ToVisible(const LumoRect& worldRect) const {
        const LumoRect visible = ToCanvas(worldRect).Intersection(rect_);
        return visible.IsEmpty() ? LumoShortRect{} : LumoShortRect::From(visible);
    }

    // The world calls these in every frame, before and after it updates its elements.

    void Update();
    void Render();

    /// Whether no later viewport of the world has anything to draw into.
    bool RendersLast() const;

private:
    friend class LumoWorld;

    static constexpr LumoRect kInitialRect{0, 0, 64, 64};

    explicit LumoViewport(LumoWorld& world);

    void ClampRect();
    void MoveView();
    void Invalidate();

    LumoWorld& world_;
    LumoObjectList<LumoViewport>::Entry entry_;
    LumoCanvasSlot target_;
    LumoDisplayCanvas* liveCanvas_ = nullptr;
    LumoRect rect_ = kInitialRect;
    Lumo3DPoint origin_;
    Lumo3DAngles angles_;
    Lumo3DSpin spin_;
    Lumo3DOrientation orientation_;
    int pauseCount_ = 0;
    std::unique_ptr<LumoLayerRenderer> renderer_;
};
