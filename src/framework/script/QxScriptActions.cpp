// What a script's opcodes do to anims, sounds, other scripts and the scene.

#include <algorithm>

#include "engine/core/LumoLog.h"
#include "framework/anim/Qx2DAnim.h"
#include "framework/application/QxApplication.h"
#include "framework/scene/QxNode.h"
#include "framework/script/QxScript.h"
#include "framework/sound/QxSample.h"
#include "platform/system/Clock.h"

// Leaves the anim visible and running, but with its position and sequence untouched. Callers set
// those afterwards and must do nothing more when they get null.
Qx2DAnim* QxScript::RevealAnim(const QxScriptText& name) {
    Qx2DAnim* anim = QxNode::CreateAnim(name);
    if (!anim) {
        LumoLog("Script error: can't create anim %s\n", name.GetCString());
        return nullptr;
    }
    if (anim->IsHidden()) anim->SetHidden(false);
    anim->SetPaused(false);
    return anim;
}

void QxScript::ShowAnim(const QxScriptText& anim, int sequence, bool wait) {
    Qx2DAnim* shown = RevealAnim(anim);
    if (!shown) return;
    shown->SetSequence(sequence, true);
    // The sequence has to be set first, since WaitForAnim refuses to wait for one that is not the
    // anim's current sequence.
    if (wait) WaitForAnim(anim, sequence);
}

void QxScript::ShowAnimAt(const QxScriptText& anim, int sequence, bool wait, int x, int y) {
    Qx2DAnim* shown = RevealAnim(anim);
    if (!shown) return;
    shown->SetPosition(static_cast<float>(x), static_cast<float>(y), shown->GetZ());
    shown->SetSequence(sequence, true);
    if (wait) WaitForAnim(anim, sequence);
}

void QxScript::WaitForAnim(const QxScriptText& anim, int sequence) {
    const Qx2DAnim* found = QxNode::FindAnim(anim);
    // Waits only while that very sequence is playing, because otherwise the message that ends the
    // wait might never come and the script would hang. In every other case it logs a line and the
    // script runs on. The subject is the name held by the anim, not the parameter, because IsMetBy
    // compares addresses and the operand is gone after this opcode.
    if (found && found->GetSequenceIndex() == sequence && !found->IsStopped())
        Await({.message = kScriptAnimStopped, .subject = found->GetName().data(), .sequence = sequence});
    else
        LumoLog("Script error: can't find anim %s\n", anim.GetCString());
}

void QxScript::HideAnim(const QxScriptText& anim) {
    if (Qx2DAnim* found = QxNode::FindAnim(anim)) found->PauseAndHide();
}

void QxScript::ReleaseAnim(const QxScriptText& anim) { QxNode::ReleaseAnim(anim); }

void QxScript::CopyAnim(const QxScriptText& anim, const QxScriptText& newName, int x, int y, int z) {
    if (Qx2DAnim* copy = QxNode::CreateAnim(anim, newName))
        copy->SetPosition(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    else
        LumoLog("Script error: can't copy anim %s\n", anim.GetCString());
}

void QxScript::PositionAnim(const QxScriptText& anim, float x, float y, float z) {
    // kKeepDepth in place of a depth leaves z as it is. MoveAnim takes the same value as a shift
    // of 0.
    if (Qx2DAnim* found = QxNode::FindAnim(anim)) found->SetPosition(x, y, z == kKeepDepth ? found->GetZ() : z);
}

void QxScript::MoveAnim(const QxScriptText& anim, float dx, float dy, float dz) {
    if (Qx2DAnim* found = QxNode::FindAnim(anim)) found->MoveBy(dx, dy, dz == kKeepDepth ? 0 : dz);
}

void QxScript::PlaySound(const QxScriptText& sound, bool wait, int channel, int volume, bool queue, bool preempt) {
    // A sound that was not started is not waited for, even if the script asked for it.
    if (application_.PlaySound(sound, {.channel = channel, .queue = queue, .preempt = preempt, .volume = volume}) &&
        wait)
        WaitForSound(sound);
}

void QxScript::WaitForSound(const QxScriptText& sound) {
    const QxSample* found = application_.FindSound(sound);
    // A sound that is missing or has already stopped causes no wait, and the script goes on with
    // its next opcode.
    if (found && !found->IsStopped()) Await({.message = kScriptSoundEnded, .subject = found->GetName().data()});
}

void QxScript::StopSound(const QxScriptText& sound) { application_.StopSound(sound); }

void QxScript::StopChannel(int channel) { application_.StopSound(application_.ChannelSound(channel)); }

void QxScript::StopAllSounds() { application_.StopAllSounds(false); }

void QxScript::StartScript(const QxScriptText& script, bool wait) {
    // The other script may run to its first wait, or even to its end, inside this call.
    // WaitForScript therefore looks at its state afterwards and does not wait for one that has
    // finished.
    owner_->StartScript(script);
    if (wait) WaitForScript(script);
}

void QxScript::WaitForScript(const QxScriptText& script) {
    const QxScript* found = QxNode::FindScript(script);
    if (found && !found->IsFinished()) Await({.message = kScriptEnded, .subject = found->GetName().data()});
}

void QxScript::StopScript(const QxScriptText& script) { owner_->StopScript(script); }

void QxScript::StopAllScripts() { owner_->StopAllScripts(); }

void QxScript::SetSceneBound(bool bound) { sceneBound_ = bound; }

void QxScript::SendCommand(const QxScriptText& text) { owner_->ScriptCommand(name_, text, sliceStep_); }

void QxScript::SendNumber(int32_t number) { owner_->ScriptNumber(name_, number); }

void QxScript::Wait(int32_t milliseconds) {
    // A negative time counts as 0 but still ends the slice. Wait(-5) at tick 1000 sets the
    // deadline to 1000, and the next message that the script hears while not paused wakes it.
    Await({.message = kScriptTimer, .deadline = platform::Ticks() + static_cast<uint32_t>(std::max(milliseconds, 0))});
}

void QxScript::GoToNode(const QxScriptText& scene) {
    application_.GoToNode(scene, QxApplication::kMaxFadeSteps, true);
    // The script has to outlive the scene that it leaves, or it would be deleted before the new
    // scene starts and wakes it.
    sceneBound_ = false;
    // Holds a copy of the scene's name, which IsMetBy compares by text and without regard to case,
    // as there is no object yet whose address could serve.
    Await({.message = kScriptSceneStarted, .scene = scene});
}

void QxScript::PauseScene(bool pause) {
    // This may pause the calling script too, which is undone below when the scene is being paused.
    owner_->SetPaused(pause);
    if (pause) {
        application_.PauseAllSounds();
        Resume();  // Or nobody would be left to resume the scene.
    } else {
        application_.ResumeAllSounds();
    }
}
