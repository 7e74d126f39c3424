#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LumoSubscriber.h"
#include "framework/script/QxScriptExecutor.h"
#include "framework/script/QxScriptMessage.h"
#include "platform/system/Deadline.h"

class Qx2DAnim;
class QxApplication;

/// One loaded script. It runs until it waits for something, is woken by a message of QxScriptDispatcher, and runs on
/// with the scene's next step. The scene that it runs for may change between two slices.
class QxScript : public LumoSubscriber, private QxScriptNatives {
public:
    /// Loads the 'SCR ' resource of that name. One that is missing or refused leaves the script not loaded.
    QxScript(std::string_view name, QxNode& scene);

    const std::string& GetName() const { return name_; }
    bool IsLoaded() const { return executor_.has_value(); }
    bool IsFinished() const { return finished_; }
    bool IsWaiting() const { return awaited_.has_value(); }
    bool IsPaused() const { return pausedAt_.has_value(); }
    /// When the scene's step next finds work for the script: at once when it is ready to run, at its timer's end when
    /// it waits for that, and never while it waits for a message or is paused.
    platform::Deadline GetDue() const;

    /// Whether the script is deleted together with its scene.
    bool IsSceneBound() const { return sceneBound_; }

    /// Starts the script, once, and runs it to its first wait.
    void Run(QxNode& scene);

    /// Runs a script that has been started until it waits. The scene is told when it has finished.
    void RunToWait(QxNode& scene);

    /// A script that is stopped in the middle of a slice, by itself or by what it set off, still completes the slice.
    void Stop(QxNode& scene);

    /// A paused script is neither woken nor run, and its timer stands still. These do not nest.
    void Pause();
    void Resume();

    /// Each gives false when the script has no variable of exactly that name.
    bool SetStringVariable(std::string_view variable, std::string_view text);
    bool SetNumberVariable(std::string_view variable, float number);

    void ListenToMessage(LumoMessage message, void* parameter) override;

private:
    /// What wakes the script.
    struct Awaited {
        LumoMessage message = kScriptTimer;
        const void* subject = nullptr;  ///< An element, or the name that an anim, a sound or a script holds.
        int sequence = 0;
        uint32_t deadline = 0;
        QxScriptText scene{};

        bool IsMetBy(LumoMessage heard, const QxScriptEvent* event) const;
    };

    void Step(QxNode& scene);
    void Await(const Awaited& awaited);
    Qx2DAnim* RevealAnim(const QxScriptText& name);

    void ShowAnim(const QxScriptText& anim, int sequence, bool wait) override;
    void ShowAnimAt(const QxScriptText& anim, int sequence, bool wait, int x, int y) override;
    void WaitForAnim(const QxScriptText& anim, int sequence) override;
    void HideAnim(const QxScriptText& anim) override;
    void ReleaseAnim(const QxScriptText& anim) override;
    void CopyAnim(const QxScriptText& anim, const QxScriptText& newName, int x, int y, int z) override;
    void PositionAnim(const QxScriptText& anim, float x, float y, float z) override;
    void MoveAnim(const QxScriptText& anim, float dx, float dy, float dz) override;
    void PlaySound(const QxScriptText& sound, bool wait, int channel, int volume, bool queue, bool preempt) override;
    void WaitForSound(const QxScriptText& sound) override;
    void StopSound(const QxScriptText& sound) override;
    void StopChannel(int channel) override;
    void StopAllSounds() override;
    void StartScript(const QxScriptText& script, bool wait) override;
    void WaitForScript(const QxScriptText& script) override;
    void StopScript(const QxScriptText& script) override;
    void StopAllScripts() override;
    void SetSceneBound(bool bound) override;
    void SendCommand(const QxScriptText& text) override;
    void SendNumber(int32_t number) override;
    void Wait(int32_t milliseconds) override;
    void GoToNode(const QxScriptText& scene) override;
    void PauseScene(bool pause) override;

    const std::string name_;
    QxApplication& application_;
    QxNode* owner_;  ///< Good during a slice only.
    std::vector<uint8_t> image_;
    std::optional<QxScriptExecutor> executor_;

    bool started_ = false;
    bool finished_ = false;
    bool sceneBound_ = true;
    int stepCount_ = 1;  ///< Grows with every wait that ends.
    int sliceStep_ = 0;  ///< What it was when the current slice began.
    std::optional<Awaited> awaited_;
    std::optional<uint32_t> pausedAt_;
};
