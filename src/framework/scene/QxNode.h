#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/LumoNotifier.h"
#include "engine/core/LumoRect.h"
#include "engine/scene/LumoSortedWorld.h"

class LumoMouseRouter;
class LumoPalette;
class LumoViewport;
class Qx2DAnim;
class QxApplication;
class QxDataBase;
class QxDebugDisplay;
class QxFileStream;
class QxScript;
struct LumoEvent;
struct LumoSceneMouse;

/// Whether every anim's creation is logged with the time it took.
inline bool QxLogAnimCreation = false;

/// A scene: one screen of a game, with a background picture, the anims placed on it and the scripts that drive them.
/// A game derives a class for each scene and overrides the operations through which it hears what happened.
///
/// Anims and scripts are kept by name, without regard to case, in registries that all scenes share. Whatever they
/// delete is deleted at the start of the scene's next turn, so an anim or a script may end itself from its own events.
class QxNode : public LumoSortedWorld, public LumoNotifier {
public:
    static constexpr int kViewWidth = 640;
    static constexpr int kViewHeight = 480;

    /// Becomes the application's current scene and shows the background's palette. The background is the picture of
    /// that name, by default the scene's name and " background"; when no open data file has it, this throws.
    QxNode(QxApplication& application, std::string_view name, std::string_view backgroundName = {});
    ~QxNode() override;

    const std::string& GetName() const { return name_; }
    QxApplication& GetApplication() const { return application_; }
    LumoViewport& GetViewport() const { return *viewport_; }

    /// Where scenes appear on the screen in its present mode.
    static LumoRect GetViewRect();

    /// The palette of the current scene's background, which 8-bit pictures need on deeper screens; or none.
    static LumoPalette* GetCurrentPalette();
    static void SetCurrentPalette(LumoPalette* palette);

    /// While input is blocked the scene hears of no hot spots. Raw buttons and keys still arrive.
    void SetInputBlocked(bool blocked) { inputBlocked_ = blocked; }
    bool IsInputBlocked() const { return inputBlocked_; }

    // What the framework tells a scene. Where the base has a body it wakes the scripts that wait for the event, so an
    // override calls it, passing on the very name that it was given.

    /// The scene has faded in.
    virtual void Start();
    /// The scene has faded out and is about to be deleted.
    virtual void Leave(std::string_view /*nextName*/) {}
    virtual void QuitRequested() {}

    virtual void HotSpotPressed(const LumoSceneMouse& mouse);
    /// Also called for a release outside the view, but not for one over the background.
    virtual void HotSpotReleased(const LumoSceneMouse& /*mouse*/) {}

    virtual void LeftButtonDown(const LumoEvent& /*event*/) {}
    virtual void LeftButtonUp(const LumoEvent& /*event*/) {}
    virtual void RightButtonDown(const LumoEvent& /*event*/) {}
    virtual void RightButtonUp(const LumoEvent& /*event*/) {}
    virtual void KeyDown(const LumoEvent& /*event*/) {}
    virtual void KeyUp(const LumoEvent& /*event*/) {}

    virtual void AnimSequenceSet(Qx2DAnim& /*anim*/, int /*sequence*/) {}
    virtual void AnimStopped(Qx2DAnim& anim, int sequence);
    virtual void AnimCue(Qx2DAnim& /*anim*/, int /*sequence*/, int /*frame*/) {}
    /// `playedOut` tells a sound that ended by itself from one that was stopped.
    virtual void SoundEnded(std::string_view name, bool playedOut);
    virtual void MovieEnded(std::string_view fileName);

    virtual void ScriptStarting(std::string_view /*script*/) {}
    virtual void ScriptStopped(std::string_view script);
    virtual void ScriptEnded(std::string_view script);
    virtual void ScriptNumber(std::string_view /*script*/, int /*number*/) {}
    virtual void ScriptCommand(std::string_view /*script*/, std::string_view /*command*/, int /*sliceStep*/) {}

    /// Kept free for events to come: the framework sends none of these.
    /// @{
    virtual void Reserved1(int32_t) {}
    virtual void Reserved2(int32_t) {}
    virtual void Reserved3(int32_t, int32_t, int32_t) {}
    virtual void Reserved4(int32_t) {}
    virtual void Reserved5(int32_t, int32_t) {}
    virtual void Reserved6(int32_t, int32_t) {}
    virtual void Reserved7(int32_t, int32_t, int32_t, int32_t) {}
    virtual void Reserved8(int32_t, int32_t, int32_t) {}
    /// @}

    // Turns and frames.

    /// Deletes released anims and finished scripts, lets the scripts run, and draws a frame when one is due.
    Due SpendTime() override;

    /// Nests. The scripts pause with the first pause and go on with the last resume.
    void SetPaused(bool paused) override;

    /// Draws a frame unless drawing is suspended. An engine error is shown to the user and ends the program.
    void draw(bool force);
    void RenderFrame(bool force) override { draw(force); }

    void ListenToMessage(LumoMessage message, void* parameter) override;

    /// The overlay with the frame rate and the free memory. It needs the data file "debug.lmr".
    virtual void ShowDebugDisplay();
    virtual void HideDebugDisplay();
    /// Rewrites the overlay. The scene calls it in a frame that shows something, before drawing it, twice a second at
    /// most.
    virtual void UpdateFrameRate();

    // Anims.

    static Qx2DAnim* FindAnim(std::string_view name);

    /// Finds or loads the anim and, unless a scene has it already, starts it in the current scene. An alias always
    /// makes a new anim, under that name. One that comes from a cache file's directory and stream is only registered.
    /// Answers none, and logs, when it cannot be loaded.
    static Qx2DAnim* CreateAnim(std::string_view name, std::string_view alias = {}, QxDataBase* directory = nullptr,
                                QxFileStream* stream = nullptr);

    /// Hides the anim of that name and frees the name at once; the anim itself lives until the next flush.
    static void ReleaseAnim(std::string_view name);
    static void ReleaseAnim(const Qx2DAnim& anim);
    static void FlushReleasedAnims();

    /// Takes an anim out of the registry's hands.
    [[nodiscard]] static std::unique_ptr<Qx2DAnim> RemoveAnimName(std::string_view name);

    /// For an anim's destructor: a parent element or a world may delete an anim that the registry still holds.
    static void ForgetAnim(const Qx2DAnim& anim);

    static void DeleteAllAnims();

    // Scripts. Those that answer give false when there is no such script.

    static QxScript* FindScript(std::string_view name);
    bool LoadScript(std::string_view name);
    bool RunScript(std::string_view name);
    bool StartScript(std::string_view name);
    static bool IsScriptRunning(std::string_view name);
    void StopScript(std::string_view name);
    void StopAllScripts();
    static bool SetScriptString(std::string_view script, std::string_view variable, std::string_view text);
    static bool SetScriptNumber(std::string_view script, std::string_view variable, float number);
    static void DeleteAllScripts();

    /// A script was woken, and goes on with the scene's next step, which comes at once.
    void StepScriptsSoon() { Wake(); }

protected:
    std::unique_ptr<LumoLayerRenderer> CreateLayer(LumoViewport& viewport) override;

private:
    class Renderer;

    /// The debug display takes in a frame that shows something, before it is drawn.
    void ShowFrame();
    /// The earliest moment that one of the scripts waits for, or at once when one is ready to run.
    static Due GetScriptsDue();
    void LoadBackground(const std::string& name);
    void ResignAsCurrent();
    void PlaceAnim(Qx2DAnim& anim);
    void UnlinkAndReleaseAnims();
    static void DeleteFinishedScripts();
    static void DeleteSceneBoundScripts();

    const std::string name_;
    QxApplication& application_;
    LumoViewport* viewport_ = nullptr;  ///< The world owns it.
    bool inputBlocked_ = false;
    std::unique_ptr<LumoMouseRouter> mouseRouter_;
    std::unique_ptr<QxDebugDisplay> debugDisplay_;
};
