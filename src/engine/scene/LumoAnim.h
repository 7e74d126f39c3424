#pragma once

#include <cstdint>
#include <deque>

#include "engine/scene/LumoAnimFrame.h"
#include "engine/scene/LumoObjectList.h"

/// Numbered sequences of frames, and a current frame that steps through the current sequence. It starts out untimed,
/// looping and forward, in sequence 0.
class LumoAnim {
public:
    using Sequence = LumoObjectList<LumoAnimFrame>;

    LumoAnim() = default;
    LumoAnim(const LumoAnim&) = delete;
    LumoAnim& operator=(const LumoAnim&) = delete;
    virtual ~LumoAnim();

    /// Adds empty sequences up to this one if need be. A negative index is `LumoErrorCode::BadSequence`.
    Sequence& GetSequence(int index);
    int GetSequenceCount() const { return static_cast<int>(sequences_.size()); }

    // Selecting. The frame that is selected starts its time afresh.

    int GetSequenceIndex() const { return sequenceIndex_; }

    /// None, or a frame of the current sequence.
    LumoAnimFrame* GetCurrentFrame() const { return current_; }

    /// The current frame's position in its sequence; 0 without one.
    int GetFrameIndex() const;

    /// Goes to the first frame of another sequence, or without `restart` to the one at the same position. The current
    /// sequence is left as it is; one that does not exist is `LumoErrorCode::BadSequence`.
    virtual void SetSequence(int index, bool restart);

    /// Goes to the frame nearest to `position`. Returns whether that frame stops the anim, which here none does.
    virtual bool SetSequenceFrame(int index, int position);

    /// A frame of this anim, else `LumoErrorCode::UnlinkedFrame`. None only clears the current frame, with no hook.
    void SetFrame(LumoAnimFrame* frame);

    // Playing.

    /// Takes one step, and returns whether the anim is at its end instead. Runs no hook: `Update` does that.
    virtual bool NextFrame(bool resetTime);

    /// Advances by `elapsed` milliseconds, which may skip frames, or when untimed by one tick.
    void Update(int32_t elapsed);

    /// For how many milliseconds `Update` keeps the current frame: 0 when it may change on the next call, `UINT32_MAX`
    /// when it stays until something else changes it.
    uint32_t GetStillTime() const;

    /// Timed frames stay for their durations, untimed ones for their ticks.
    void SetTimed(bool timed);
    bool IsTimed() const { return timed_; }

    /// What happens at either end of the sequence; ping-pong wins over looping.
    void SetLoop(bool loop) { loop_ = loop; }
    bool IsLooping() const { return loop_; }
    void SetPingPong(bool pingPong) { pingPong_ = pingPong; }
    bool IsPingPong() const { return pingPong_; }

    void SetBackward(bool backward) { backward_ = backward; }
    bool IsBackward() const { return backward_; }

    /// Pauses nest, and callers pair them. The last resume starts the current frame's time afresh.
    virtual void SetPaused(bool paused);

protected:
    /// Makes a frame of the current sequence, or none, the current one, starts its time afresh and runs `MarkChanged`.
    void SelectFrame(LumoAnimFrame* frame);

    /// Another picture is to be shown.
    virtual void MarkChanged() {}
    /// The current frame was taken away.
    virtual void RequestRedraw() {}
    /// `Update` has moved on from a frame, or from none.
    virtual void FrameChanged(const LumoAnimFrame* /*previous*/) {}

private:
    friend class LumoAnimFrame;

    bool EnsureFrame();
    LumoAnimFrame* FrameAt(int position) const;
    void AdvanceTime(float elapsed);

    std::deque<Sequence> sequences_;  ///< Frames point at their sequence, so growing must not move any.
    LumoAnimFrame* current_ = nullptr;
    int sequenceIndex_ = 0;
    int pauseCount_ = 0;
    int ticks_ = 0;         ///< Spent on the current frame.
    float remaining_ = 0;   ///< Milliseconds left to the current frame.
    bool started_ = false;  ///< Whether those two count for the current frame.
    bool timed_ = false;
    bool loop_ = true;
    bool pingPong_ = false;
    bool backward_ = false;
};
