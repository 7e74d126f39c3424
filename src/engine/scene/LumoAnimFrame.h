#pragma once

#include "engine/scene/Lumo3DPoint.h"
#include "engine/scene/LumoObjectList.h"

class LumoAnim;
class LumoCanvas;

/// One step of an anim: an offset, and how long it stays. The anim that it is linked into owns it.
class LumoAnimFrame {
public:
    static constexpr float kDefaultDuration = 40;

    LumoAnimFrame() = default;
    virtual ~LumoAnimFrame();

    /// Moves the frame to the end of a sequence, which is made if need be. The first frame of the anim's current
    /// sequence becomes current. A negative index is `LumoErrorCode::BadSequence`.
    void LinkToAnim(LumoAnim& anim, int sequence);

    /// The caller owns the frame afterwards. If it was current, no frame is.
    void Unlink();

    LumoAnim* GetOwner() const { return owner_; }
    int GetSequenceIndex() const { return sequence_; }
    bool IsCurrent() const;

    /// The offset, which is added to the element's position while the frame is current.
    void SetValues(float x, float y, float z);
    const Lumo3DPoint& GetOffset() const { return offset_; }

    /// How long the frame stays in a timed anim, in milliseconds; for ever unless that is above 0. A current frame
    /// starts its time afresh.
    void SetDuration(float duration);
    float GetDuration() const { return duration_; }

    /// The same in frames per second; 0 holds the frame for ever.
    void SetRate(float rate);
    float GetRate() const { return rate_; }

    /// How many updates the frame stays in an untimed anim.
    void SetTicksPerFrame(int ticks) { ticksPerFrame_ = ticks; }
    int GetTicksPerFrame() const { return ticksPerFrame_; }

    virtual LumoCanvas* GetCanvas() const { return nullptr; }
    virtual LumoCanvas* GetHitMask() const { return nullptr; }

protected:
    /// Tells the anim, if this is its current frame.
    void MarkChanged();

private:
    friend class LumoAnim;

    LumoAnim* owner_ = nullptr;
    LumoObjectList<LumoAnimFrame>::Entry entry_;
    int sequence_ = 0;
    Lumo3DPoint offset_;
    int ticksPerFrame_ = 1;
    float duration_ = kDefaultDuration;
    float rate_ = 0;
};
