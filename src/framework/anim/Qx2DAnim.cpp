// Playing, and the events of frames. Loading is in Qx2DAnimLoading.cpp.

#include "framework/anim/Qx2DAnim.h"

#include "engine/core/LumoLog.h"
#include "engine/core/LumoScope.h"
#include "engine/scene/LumoSceneMouse.h"
#include "framework/anim/QxAnimFrame.h"
#include "framework/anim/QxAnimLoader.h"
#include "framework/anim/QxAnimMovie.h"
#include "framework/application/QxApplication.h"
#include "framework/scene/QxNode.h"

namespace {

/// The first frame of an anim that an event shows may show another, and so on, perhaps in a circle.
constexpr int kMaxShowDepth = 16;
// Shared by all anims, because each step of such a chain runs in a different object.
int showDepth = 0;

}  // namespace

Qx2DAnim::Qx2DAnim(QxApplication* application, std::string_view name, QxNode* owner, QxDataBase* database,
                   QxFileStream* cacheStream)
    : name_(name), owner_(owner) {
    SetTimed(true);
    Load({application, name_, database, cacheStream});
}

Qx2DAnim::~Qx2DAnim() { QxNode::ForgetAnim(*this); }

// Null both without a current frame and for a frame of another type; callers treat the two alike,
// as a frame without events.
const QxAnimFrame* Qx2DAnim::GetAnimFrame() const { return dynamic_cast<const QxAnimFrame*>(GetCurrentFrame()); }

void Qx2DAnim::SetSequence(int index, bool restart) {
    if (index < 0 || index >= std::ssize(sequenceTraits_)) return;
    stopped_ = false;
    SetHideCount(0);
    LumoAnim::SetSequence(index, restart);
    if (!owner_) return;

    if (restart) SelectFrame(GetSequence(index).GetFirst());
    owner_->AnimSequenceSet(*this, index);
    const SequenceTraits& traits = sequenceTraits_[index];
    // Keeps x and y and replaces only the depth.
    if (!keepsDepth_) SetPosition(GetPosition().x, GetPosition().y, traits.depth);
    SetLoop(traits.loops);
    // The frame selected may itself have the stop mark, and then the end is reported at once.
    if (HandleFrameEvent()) ReportStop();
}

bool Qx2DAnim::SetSequenceFrame(int index, int position) {
    LumoAnim::SetSequenceFrame(index, position);
    return HandleFrameEvent();
}

bool Qx2DAnim::NextFrame(bool resetTime) {
    if (stopped_) return true;
    // A jump is taken when the frame is left, not when it appears, and replaces the normal step.
    if (const QxAnimFrame* frame = GetAnimFrame(); frame && frame->GetEvents().jump) {
        SetSequence(*frame->GetEvents().jump, true);
        return true;
    }

    const bool atEnd = LumoAnim::NextFrame(resetTime);
    // When the step ran out of frames, no frame events are handled here.
    if (!atEnd && !HandleFrameEvent()) return false;
    ReportStop();
    // The flag was false at the top but may have been set since, for instance by a listener that
    // selected a sequence whose first frame has the stop mark. Such an anim must stay in view.
    if (atEnd && !stopped_) {
        SetHidden(true);
        stopped_ = true;
    }
    return true;
}

void Qx2DAnim::ReportStop() {
    if (!owner_) return;
    owner_->AnimStopped(*this, GetSequenceIndex());
    Broadcast(kAnimEnded, this);
}

bool Qx2DAnim::HandleFrameEvent() {
    const QxAnimFrame* frame = GetAnimFrame();
    if (!frame) return false;
    if (movie_ && frame->GetCanvas()) movie_->GotoSmackerFrame(frame->GetImage(), *this);

    const QxFrameEvents& events = frame->GetEvents();
    // Set before the other events, so that whatever they call already finds the anim stopped.
    if (events.stop) stopped_ = true;
    if (events.cue) {
        if (owner_) owner_->AnimCue(*this, GetSequenceIndex(), GetFrameIndex());
        Broadcast(kAnimCue, this);
    }
    if (events.playSound && owner_) owner_->GetApplication().PlaySound(*events.playSound);
    if (events.showAnim) ShowOtherAnim(events.showAnim->name, events.showAnim->sequence);
    if (Qx2DAnim* other = events.hideAnim ? QxNode::FindAnim(*events.hideAnim) : nullptr) other->PauseAndHide();
    if (events.startScript && owner_) owner_->StartScript(*events.startScript);
    if (events.stopScript && owner_) owner_->StopScript(*events.stopScript);
    // Speaks of the frame handled here, even if an event above has selected another sequence and
    // so cleared the flag.
    return events.stop;
}

void Qx2DAnim::ShowOtherAnim(const std::string& name, int sequence) const {
    // If the first frames of A and B show each other, 16 nested shows go through and the next is
    // logged and dropped.
    if (showDepth == kMaxShowDepth) {
        LumoLog("Error: anims show each other without end; %s does not show %s.\n", name_.c_str(), name.c_str());
        return;
    }
    const LumoScopedValue deeper(showDepth, showDepth + 1);
    if (Qx2DAnim* other = QxNode::CreateAnim(name)) other->SetSequence(sequence, true);
}

void Qx2DAnim::SetPaused(bool paused) {
    if (paused || GetPauseCount() > 0) LumoAnimElement::SetPaused(paused);
}

void Qx2DAnim::PauseAndHide() {
    SetPaused(true);
    SetHidden(true);
}

void Qx2DAnim::CenterOrigin() {
    const LumoSize size = GetSize();
    // A picture of 100 by 40 gives (-50, -20). Every frame of every sequence gets this offset,
    // whatever its own size, and keeps its z.
    const float x = -0.5f * static_cast<float>(size.width);
    const float y = -0.5f * static_cast<float>(size.height);
    for (int index = 0; index < GetSequenceCount(); ++index)
        for (LumoAnimFrame* frame : GetSequence(index)) frame->SetValues(x, y, frame->GetOffset().z);
    SetPosition(0, 0, GetZ());
}

void Qx2DAnim::HitTest(LumoSceneMouse& mouse) {
    LumoAnimElement::HitTest(mouse);
    // The ID itself is the message sent. The hit and the element are read after the base class's
    // test, and a press that belongs to another element is not reported.
    if (hotSpotId_ != 0 && mouse.IsLeftPress() && mouse.hit != LumoHit::Nothing && mouse.element == this)
        Broadcast(hotSpotId_, &mouse);
}
