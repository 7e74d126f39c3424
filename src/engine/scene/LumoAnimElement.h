#pragma once

#include <algorithm>

#include "engine/scene/LumoAnim.h"
#include "engine/scene/LumoElement.h"

/// An element that shows its anim's current frame, at its own position plus the frame's offset, and advances the anim
/// in every frame of its world.
class LumoAnimElement : public LumoElement, public LumoAnim {
public:
    void UpdateFrame() override;
    uint32_t GetStillTime() const override { return StillTimeAs<LumoAnimElement>(GetAnimStillTime()); }

    /// Pauses the motion and the anim alike, so `GetPauseCount` speaks for both.
    void SetPaused(bool paused) override;

    float GetX() const override { return LumoElement::GetX() + GetFrameOffset().x; }
    float GetY() const override { return LumoElement::GetY() + GetFrameOffset().y; }
    float GetAbsoluteX() const override { return LumoElement::GetAbsoluteX() + GetFrameOffset().x; }
    float GetAbsoluteY() const override { return LumoElement::GetAbsoluteY() + GetFrameOffset().y; }
    float GetAbsoluteZ() const override { return LumoElement::GetAbsoluteZ() + GetFrameOffset().z; }

    LumoCanvas* GetCanvas() const override { return GetCurrentFrame() ? GetCurrentFrame()->GetCanvas() : nullptr; }
    LumoCanvas* GetHitMask() const override { return GetCurrentFrame() ? GetCurrentFrame()->GetHitMask() : nullptr; }

    void MarkChanged() override { LumoElement::MarkChanged(); }

protected:
    /// What this class's `UpdateFrame` does: the motion's and the anim's still time, the shorter.
    uint32_t GetAnimStillTime() const { return std::min(GetMotionStillTime(), LumoAnim::GetStillTime()); }

    void RequestRedraw() override { Invalidate(); }
    void FrameChanged(const LumoAnimFrame* previous) override;

private:
    Lumo3DPoint GetFrameOffset() const { return GetCurrentFrame() ? GetCurrentFrame()->GetOffset() : Lumo3DPoint{}; }
};
