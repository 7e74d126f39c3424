#pragma once

#include "engine/core/LumoNotifier.h"
#include "engine/core/LumoPeriodical.h"
#include "engine/core/LumoPriority.h"
#include "engine/window/LumoEvent.h"
#include "platform/display/Message.h"
#include "platform/display/Window.h"

/// The parameter of `kRawWindowMessage`. A receiver that sets its kind to `None` stops the default handling.
using LumoRawWindowMessage = platform::Message;

/// Pumps the window messages, one a pass, and translates them into the engine's. It takes the input: the waits between
/// passes end when a message comes.
class LumoWinEventManager : public LumoPeriodical {
public:
    /// Becomes `LumoCurrentEventManager`, and the periodical that takes the input.
    LumoWinEventManager();
    ~LumoWinEventManager() override;

    /// The procedure for the engine's windows. What the current manager translates goes on to `LumoCurrentTarget` as
    /// `kWindowEvent`; everything else goes raw to `LumoWindowMessageNotifier`.
    static platform::WindowProcedure GetWindowProc();

    Due SpendTime() override;

    /// Fills `event`, which comes cleared, and sends the mouse or key message that goes with it.
    virtual void TranslateEvent(const LumoRawWindowMessage& message, LumoEvent& event);

    /// Carries `kMouseDown` and `kMouseUp`.
    LumoNotifier& GetMouseNotifier() { return mouseNotifier_; }

    /// Carries `kKeyDown` and `kKeyUp` while nobody has the focus.
    LumoNotifier& GetKeyboardNotifier() { return keyboardNotifier_; }

    /// Whoever has the focus alone hears the keys, until it is destroyed or the left button is pressed. It then hears
    /// `kFocusLost`, unless that press gives it the focus again.
    void SetFocus(LumoSubscriber* subscriber);
    LumoSubscriber* GetFocus() const;

protected:
    void WaitForInput(Due due) override;

private:
    void FollowActivation(bool active);
    void SendKey(LumoMessage message, LumoEvent& event);
    void SendLeftPress(LumoEvent& event);

    LumoNotifier mouseNotifier_;
    LumoNotifier keyboardNotifier_;
    LumoNotifier focus_;  ///< Has one subscriber at most, and forgets it by itself when that is destroyed.
    LumoPriority savedProcessPriority_ = LumoPriority::Normal;
    LumoPriority savedThreadPriority_ = LumoPriority::Normal;
};

/// The event manager made last, while it lives.
inline LumoWinEventManager* LumoCurrentEventManager = nullptr;
