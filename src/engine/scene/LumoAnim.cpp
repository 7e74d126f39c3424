#include "engine/scene/LumoAnim.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/LumoError.h"

LumoAnim::~LumoAnim() {
    // Dying frames look at the anim, so they must go while it is whole.
    for (Sequence& sequence : sequences_) sequence.DeleteAll();
}

LumoAnim::Sequence& LumoAnim::GetSequence(int index) {
    if (index < 0) throw LumoError(LumoErrorCode::BadSequence);
    while (GetSequenceCount() <= index) sequences_.emplace_back();
    return sequences_[index];
}

int LumoAnim::GetFrameIndex() const {
    if (!current_) return 0;
    const Sequence& frames = sequences_[sequenceIndex_];
    return static_cast<int>(std::distance(frames.begin(), std::find(frames.begin(), frames.end(), current_)));
}

/// The frame of the current sequence that is nearest to a position, or none if it is empty.
LumoAnimFrame* LumoAnim::FrameAt(int position) const {
    if (sequences_.empty() || sequences_[sequenceIndex_].IsEmpty()) return nullptr;
    const Sequence& frames = sequences_[sequenceIndex_];
    return *std::next(frames.begin(), std::clamp(position, 0, static_cast<int>(frames.GetCount()) - 1));
}

void LumoAnim::SetSequence(int index, bool restart) {
    if (index < 0 || index >= GetSequenceCount()) throw LumoError(LumoErrorCode::BadSequence);
    if (index == sequenceIndex_) return;
    const int position = restart ? 0 : GetFrameIndex();
    sequenceIndex_ = index;
    SelectFrame(FrameAt(position));
}

bool LumoAnim::SetSequenceFrame(int index, int position) {
    SetSequence(index, true);
    // An override may have ignored the index, or gone on to another sequence.
    if (index == sequenceIndex_) SelectFrame(FrameAt(position));
    return false;
}

void LumoAnim::SetFrame(LumoAnimFrame* frame) {
    if (!frame) {
        current_ = nullptr;
        return;
    }
    if (frame->GetOwner() != this) throw LumoError(LumoErrorCode::UnlinkedFrame);
    SetSequence(frame->GetSequenceIndex(), true);
    if (frame->GetSequenceIndex() == sequenceIndex_) SelectFrame(frame);
}

void LumoAnim::SelectFrame(LumoAnimFrame* frame) {
    current_ = frame;
    started_ = false;
    MarkChanged();
}

/// Falls back on the first frame when none is current. Returns whether there is one now.
bool LumoAnim::EnsureFrame() {
    if (!current_) current_ = FrameAt(0);
    return current_ != nullptr;
}

bool LumoAnim::NextFrame(bool resetTime) {
    if (resetTime) started_ = false;
    if (!EnsureFrame()) return true;
    const Sequence& frames = sequences_[sequenceIndex_];
    if (frames.GetCount() == 1) return true;

    const auto neighbour = [this] { return backward_ ? current_->entry_.GetPrevious() : current_->entry_.GetNext(); };
    LumoAnimFrame* next = neighbour();
    if (!next && pingPong_) {
        backward_ = !backward_;
        next = neighbour();
    } else if (!next && loop_) {
        next = backward_ ? frames.GetLast() : frames.GetFirst();
    }
    if (next) current_ = next;
    return next == nullptr;
}

void LumoAnim::Update(int32_t elapsed) {
    if (pauseCount_ != 0) return;
    const LumoAnimFrame* previous = current_;
    if (!EnsureFrame()) return;

    if (!started_ || !previous) {
        started_ = true;
        remaining_ = current_->GetDuration();
        ticks_ = 0;
    } else if (timed_) {
        AdvanceTime(static_cast<float>(elapsed));
    } else if (++ticks_ >= current_->GetTicksPerFrame()) {
        ticks_ = 0;
        NextFrame(false);
    }

    if (current_ == previous) return;
    MarkChanged();
    FrameChanged(previous);
}

void LumoAnim::AdvanceTime(float elapsed) {
    while (current_ && current_->GetDuration() > 0) {
        if (elapsed < remaining_) {
            remaining_ -= elapsed;
            return;
        }
        elapsed -= remaining_;
        const bool atEnd = NextFrame(false);
        remaining_ = current_ ? current_->GetDuration() : 0;
        // A duration too small to make a difference to `elapsed` would never use it up.
        if (atEnd || elapsed - remaining_ == elapsed) return;
    }
}

uint32_t LumoAnim::GetStillTime() const {
    if (pauseCount_ != 0) return UINT32_MAX;
    if (!current_) return FrameAt(0) ? 0 : UINT32_MAX;
    // A first update starts the frame's time, and an untimed frame counts updates.
    if (!started_ || !timed_) return 0;
    if (current_->GetDuration() <= 0) return UINT32_MAX;
    // The frame goes once `elapsed < remaining_` fails.
    return remaining_ <= 0 ? 0 : static_cast<uint32_t>(std::ceil(remaining_));
}

void LumoAnim::SetTimed(bool timed) {
    timed_ = timed;
    started_ = false;
}

void LumoAnim::SetPaused(bool paused) {
    if (!paused && pauseCount_ == 1) started_ = false;
    pauseCount_ += paused ? 1 : -1;
}
