/*
 * Keeps a frame's tie to its anim, and passes its changes on while it is the current frame.
 */
#include "engine/scene/LumoAnimFrame.h"

#include "engine/scene/LumoAnim.h"

namespace {

constexpr float kMillisecondsPerSecond = 1000;

}  // namespace

LumoAnimFrame::~LumoAnimFrame() { Unlink(); }

void LumoAnimFrame::LinkToAnim(LumoAnim& anim, int sequence) {
    // Comes before `Unlink` because it throws on a negative index: the frame then keeps its old
    // place.
    LumoAnim::Sequence& frames = anim.GetSequence(sequence);
    Unlink();
    entry_.Link(frames, *this);
    owner_ = &anim;
    sequence_ = sequence;
    if (frames.GetCount() == 1 && sequence == anim.GetSequenceIndex()) anim.SetFrame(this);
}

void LumoAnimFrame::Unlink() {
    if (IsCurrent()) {
        // The anim drops the frame while the link still stands, so its current frame is not left
        // pointing outside the sequence.
        owner_->SetFrame(nullptr);
        owner_->RequestRedraw();
    }
    entry_.Unlink();
    owner_ = nullptr;
}

bool LumoAnimFrame::IsCurrent() const { return owner_ && owner_->GetCurrentFrame() == this; }

void LumoAnimFrame::SetValues(float x, float y, float z) {
    offset_ = {x, y, z};
    MarkChanged();
}

void LumoAnimFrame::SetDuration(float duration) {
    duration_ = duration;
    // The next `Update` then loads the new duration as the time left.
    if (IsCurrent()) owner_->started_ = false;
}

void LumoAnimFrame::SetRate(float rate) {
    rate_ = rate;
    // A rate of 25 gives 1000 / 25 = 40 ms.
    SetDuration(rate == 0 ? 0 : kMillisecondsPerSecond / rate);
}

void LumoAnimFrame::MarkChanged() {
    if (IsCurrent()) owner_->MarkChanged();
}
