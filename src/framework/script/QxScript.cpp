// Loading, running, waiting and waking. What the opcodes do is in QxScriptActions.cpp.

#include "framework/script/QxScript.h"

#include "engine/core/LumoScope.h"
#include "framework/application/QxApplication.h"
#include "framework/data/QxResourceTypes.h"
#include "framework/scene/QxNode.h"
#include "platform/system/Ascii.h"
#include "platform/system/Clock.h"

namespace {

/// A script runs those that it starts inside its own slice. Beyond this depth they begin with the scene's next step.
constexpr int kMaxStartDepth = 64;
int startDepth = 0;

}  // namespace

// image_ is declared ahead of executor_ and so outlives it, which matters because the executor
// keeps reading these bytes. Only a script whose image was accepted subscribes, so one that is not
// loaded gets no messages.
QxScript::QxScript(std::string_view name, QxNode& scene)
    : name_(name), application_(scene.GetApplication()), owner_(&scene) {
    const QxResource resource = application_.FindResource(kQxScriptType, name);
    if (!resource) return;
    image_ = resource.ReadBytes();
    if (executor_.emplace(static_cast<QxScriptNatives&>(*this), image_).IsValid())
        QxScriptDispatcher->AddSubscriber(this);
    else
        executor_.reset();
}

void QxScript::Run(QxNode& scene) {
    if (started_ || !IsLoaded()) return;
    started_ = true;
    // Counts Run calls nested on the stack. At the 65th, started_ is already set but nothing runs,
    // so GetDue answers Now and the next step message picks the script up.
    const LumoScopedValue deeper(startDepth, startDepth + 1);
    if (startDepth <= kMaxStartDepth) RunToWait(scene);
}

void QxScript::RunToWait(QxNode& scene) {
    if (!started_ || finished_) return;
    while (!finished_ && !IsWaiting() && !IsPaused()) {
        Step(scene);
        if (!IsWaiting()) ++stepCount_;
    }
    if (finished_) scene.ScriptEnded(name_);
}

void QxScript::Step(QxNode& scene) {
    owner_ = &scene;
    // Kept apart from stepCount_, which a message heard during the slice can raise, so that all
    // commands of one slice carry the same number.
    sliceStep_ = stepCount_;
    executor_->Execute();
    // A wait that is the last thing in the code still has to end before the script does.
    if (!executor_->IsValid() && !IsWaiting()) finished_ = true;
}

void QxScript::Stop(QxNode& scene) {
    if (finished_) return;
    finished_ = true;
    awaited_.reset();
    scene.ScriptStopped(name_);
}

void QxScript::Pause() {
    if (!pausedAt_) pausedAt_ = platform::Ticks();
}

void QxScript::Resume() {
    // Moves the deadline by the length of the pause. Paused at tick 1000 with the deadline at 1500
    // and resumed at 4000, it becomes 4500, and 500 ticks are still left.
    if (pausedAt_ && awaited_) awaited_->deadline += platform::TicksSince(*pausedAt_);
    pausedAt_.reset();
}

bool QxScript::SetStringVariable(std::string_view variable, std::string_view text) {
    return executor_ && executor_->SetStringVariable(variable, text);
}

bool QxScript::SetNumberVariable(std::string_view variable, float number) {
    return executor_ && executor_->SetNumberVariable(variable, number);
}

platform::Deadline QxScript::GetDue() const {
    if (!started_ || finished_ || IsPaused()) return platform::Deadline::Never();
    if (!awaited_) return platform::Deadline::Now();
    return awaited_->message == kScriptTimer ? platform::Deadline::At(awaited_->deadline) : platform::Deadline::Never();
}

void QxScript::Await(const Awaited& awaited) {
    // There is one wait at a time, and a later one replaces it. Yield takes effect only after the
    // current opcode.
    awaited_ = awaited;
    executor_->Yield();
}

bool QxScript::Awaited::IsMetBy(LumoMessage heard, const QxScriptEvent* event) const {
    // A timer is checked on whatever message arrives, before event is touched. The other waits
    // need their own message and its event.
    if (message == kScriptTimer) return platform::TickReached(deadline);
    if (message != heard) return false;
    switch (message) {
        case kScriptSceneStarted: return platform::EqualsIgnoringCase(event->name, scene);
        case kScriptHotSpotPressed: return event->element == subject;
        // Names are compared by address, not by text, so the wait ends only for the very object
        // that it was set on.
        case kScriptAnimStopped: return event->name.data() == subject && event->sequence == sequence;
        default: return event->name.data() == subject;
    }
}

void QxScript::ListenToMessage(LumoMessage message, void* parameter) {
    const auto* event = static_cast<const QxScriptEvent*>(parameter);
    if (message == kScriptScenePaused) Pause();
    // Has to come before the test below, which would otherwise see the script as still paused and
    // measure its timer against the old deadline.
    if (message == kScriptSceneResumed) Resume();
    if (awaited_ && !IsPaused() && awaited_->IsMetBy(message, event)) {
        awaited_.reset();
        ++stepCount_;
    }
    if (message == kScriptStep) {
        // The step message alone runs code. Any other message at most ends the wait and asks the
        // current scene for a step.
        RunToWait(*event->scene);
    } else if (started_ && !finished_) {
        // Woken or resumed, it waits for the step, or for a timer that may have moved.
        if (QxNode* scene = application_.GetCurrentNode()) scene->StepScriptsSoon();
    }
}
