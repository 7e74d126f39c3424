#pragma once

#include <cstdint>

#include "framework/script/QxScriptText.h"

/// What a script can do to the world around it: the operations behind the anim, sound and control opcodes. One that
/// begins to wait calls QxScriptExecutor::Yield; one that cannot begin its wait lets the script run on.
class QxScriptNatives {
public:
    /// As the z of PositionAnim or the dz of MoveAnim: the depth stays as it is.
    static constexpr float kKeepDepth = -1.0f;

    virtual void ShowAnim(const QxScriptText& anim, int sequence, bool wait) = 0;
    virtual void ShowAnimAt(const QxScriptText& anim, int sequence, bool wait, int x, int y) = 0;
    virtual void WaitForAnim(const QxScriptText& anim, int sequence) = 0;
    virtual void HideAnim(const QxScriptText& anim) = 0;
    virtual void ReleaseAnim(const QxScriptText& anim) = 0;
    virtual void CopyAnim(const QxScriptText& anim, const QxScriptText& newName, int x, int y, int z) = 0;
    virtual void PositionAnim(const QxScriptText& anim, float x, float y, float z) = 0;
    virtual void MoveAnim(const QxScriptText& anim, float dx, float dy, float dz) = 0;

    virtual void PlaySound(const QxScriptText& sound, bool wait, int channel, int volume, bool queue, bool preempt) = 0;
    virtual void WaitForSound(const QxScriptText& sound) = 0;
    virtual void StopSound(const QxScriptText& sound) = 0;
    virtual void StopChannel(int channel) = 0;
    virtual void StopAllSounds() = 0;

    virtual void StartScript(const QxScriptText& script, bool wait) = 0;
    virtual void WaitForScript(const QxScriptText& script) = 0;
    virtual void StopScript(const QxScriptText& script) = 0;
    virtual void StopAllScripts() = 0;
    virtual void SetSceneBound(bool bound) = 0;
    virtual void SendCommand(const QxScriptText& text) = 0;
    virtual void SendNumber(int32_t number) = 0;
    virtual void Wait(int32_t milliseconds) = 0;
    virtual void GoToNode(const QxScriptText& scene) = 0;
    virtual void PauseScene(bool pause) = 0;

protected:
    ~QxScriptNatives() = default;
};
