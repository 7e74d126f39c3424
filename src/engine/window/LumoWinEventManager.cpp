/*
 * Pumps window messages and turns them into engine events. Each pass dispatches at most one
 * message, which reaches WindowProcedure; that has the current manager translate it, and the
 * translation sends the mouse or key message before the event goes to the current target. What
 * yields no event is broadcast raw and then gets the default handling. Keys go to the holder of
 * the focus or else to the keyboard notifier, and a left press takes the focus away.
 */
#include "engine/window/LumoWinEventManager.h"

#include "engine/core/LumoTargetLink.h"
#include "engine/core/LumoWindowState.h"
#include "engine/graphics/screen/LumoDirectXFlags.h"
#include "engine/window/LumoPointerDevice.h"
#include "platform/display/Input.h"
#include "platform/display/MessageQueue.h"

namespace {

using platform::Key;
using platform::MessageKind;

LumoSpecialKey SpecialKeyOf(Key key) {
    switch (key) {
        case Key::Escape: return LumoSpecialKey::Escape;
        case Key::Backspace: return LumoSpecialKey::Backspace;
        case Key::Return: return LumoSpecialKey::Return;
        case Key::Delete: return LumoSpecialKey::Delete;
        case Key::Left: return LumoSpecialKey::Left;
        case Key::Right: return LumoSpecialKey::Right;
        case Key::Up: return LumoSpecialKey::Up;
        case Key::Down: return LumoSpecialKey::Down;
        case Key::Tab: return LumoSpecialKey::Tab;
        // Such a key still makes an event, with no special key and no character. If it types
        // something, the character follows as a KeyDown of its own.
        default: return LumoSpecialKey::None;
    }
}

/// An event with the pointer's position and the modifier keys.
LumoEvent InputEvent(LumoEventKind kind, LumoSpecialKey specialKey = LumoSpecialKey::None, char character = 0) {
    // The position comes from the current device, not from the message, so it is the relative
    // mouse's while there is one.
    const LumoPoint pointer = LumoPointerDevice::GetCurrent().GetPosition();
    LumoEvent event{kind, 0, specialKey, character, pointer.x, pointer.y};
    if (platform::IsKeyDown(Key::Shift)) event.modifiers |= LumoEvent::kShift;
    // Sets both Alt bits: Shift with Alt gives 0x1 | 0xA = 0xB.
    if (platform::IsKeyDown(Key::Alt)) event.modifiers |= LumoEvent::kAlt;
    if (platform::IsKeyDown(Key::Control)) event.modifiers |= LumoEvent::kControl;
    return event;
}

void WindowProcedure(const platform::Message& message) {
    LumoEvent event;
    if (LumoCurrentEventManager) LumoCurrentEventManager->TranslateEvent(message, event);
    if (event.kind != LumoEventKind::None && LumoCurrentTarget) {
        // An ignored paint counts as handled: the target does not hear of it, and it goes neither
        // raw to the notifier nor to the default procedure.
        if (event.kind != LumoEventKind::IgnoredPaint) LumoCurrentTarget->ListenToMessage(kWindowEvent, &event);
        return;
    }
    // Receivers get a copy. Of their changes only the kind matters here, as the default procedure
    // is given the message as it came.
    LumoRawWindowMessage raw = message;
    LumoWindowMessageNotifier().Broadcast(kRawWindowMessage, &raw);
    if (raw.kind != MessageKind::None) platform::DefaultWindowProcedure(message);
}

}  // namespace

LumoWinEventManager::LumoWinEventManager() {
    LumoCurrentEventManager = this;
    TakeInput();
}

LumoWinEventManager::~LumoWinEventManager() {
    // A manager made later may have taken the place, and then keeps it.
    if (LumoCurrentEventManager == this) LumoCurrentEventManager = nullptr;
}

platform::WindowProcedure LumoWinEventManager::GetWindowProc() { return WindowProcedure; }

LumoPeriodical::Due LumoWinEventManager::SpendTime() {
    // Input ends the wait by itself, so the manager names no moment of its own.
    if (!platform::PeekMessage()) return Due::Never();
    const std::optional<platform::Message> message = platform::DispatchNextMessage();
    if (message && message->kind == MessageKind::Quit && LumoCurrentTarget)
        LumoCurrentTarget->ListenToMessage(kQuitRequested, nullptr);
    return Due::Never();
}

void LumoWinEventManager::WaitForInput(Due due) { platform::WaitForMessage(due); }

void LumoWinEventManager::TranslateEvent(const LumoRawWindowMessage& message, LumoEvent& event) {
    const bool mainWindow = message.window == LumoMainWindow;
    switch (message.kind) {
        case MessageKind::Paint: {
            const bool directDraw = LumoGetDirectXFlags() & kLumoDirectDraw;
            event.kind =
                directDraw && mainWindow && LumoAppInactive ? LumoEventKind::IgnoredPaint : LumoEventKind::Paint;
            // Windows repeats a paint message until the window is validated. The default procedure
            // would do that, but a paint that has been translated for a target does not get there.
            if (message.window) message.window->Validate();
            break;
        }
        // The event's kind stays None, so the message still goes out raw and to the default
        // procedure.
        case MessageKind::ActivateApp:
            if (mainWindow) FollowActivation(message.active);
            break;
        case MessageKind::KeyDown:
            event = InputEvent(LumoEventKind::KeyDown, SpecialKeyOf(message.key));
            SendKey(kKeyDown, event);
            break;
        case MessageKind::KeyUp:
            event = InputEvent(LumoEventKind::KeyUp, SpecialKeyOf(message.key));
            SendKey(kKeyUp, event);
            break;
        case MessageKind::Character:
            // Backspace has been heard already, as a special key.
            if (message.character == '\b') break;
            event = InputEvent(LumoEventKind::KeyDown, LumoSpecialKey::None, message.character);
            SendKey(kKeyDown, event);
            break;
        case MessageKind::LeftButtonDown:
            event = InputEvent(LumoEventKind::LeftButtonDown);
            SendLeftPress(event);
            break;
        case MessageKind::LeftButtonUp:
            event = InputEvent(LumoEventKind::LeftButtonUp);
            mouseNotifier_.Broadcast(kMouseUp, &event);
            break;
        case MessageKind::RightButtonDown:
            event = InputEvent(LumoEventKind::RightButtonDown);
            mouseNotifier_.Broadcast(kMouseDown, &event);
            break;
        case MessageKind::RightButtonUp:
            event = InputEvent(LumoEventKind::RightButtonUp);
            mouseNotifier_.Broadcast(kMouseUp, &event);
            break;
        default: break;
    }
}

void LumoWinEventManager::SetFocus(LumoSubscriber* subscriber) {
    // Removing the holder first keeps the focus to one subscriber. The old holder is not told
    // here; SendLeftPress is what sends kFocusLost.
    if (LumoSubscriber* holder = GetFocus()) focus_.RemoveSubscriber(holder);
    if (subscriber) focus_.AddSubscriber(subscriber);
}

LumoSubscriber* LumoWinEventManager::GetFocus() const {
    return focus_.GetSubscribers().empty() ? nullptr : focus_.GetSubscribers().front();
}

void LumoWinEventManager::FollowActivation(bool active) {
    LumoAppInactive = !active;
    // The priorities are saved on leaving, before they are lowered to Normal, and put back on
    // return. An activation with no leave before it sets the Normal that the fields start with.
    if (!active) {
        savedProcessPriority_ = LumoGetProcessPriority();
        savedThreadPriority_ = LumoGetThreadPriority();
    }
    LumoSetProcessPriority(active ? savedProcessPriority_ : LumoPriority::Normal);
    LumoSetThreadPriority(active ? savedThreadPriority_ : LumoPriority::Normal);
}

void LumoWinEventManager::SendKey(LumoMessage message, LumoEvent& event) {
    if (LumoSubscriber* holder = GetFocus())
        holder->ListenToMessage(message, &event);
    else
        keyboardNotifier_.Broadcast(message, &event);
}

void LumoWinEventManager::SendLeftPress(LumoEvent& event) {
    // The press may destroy the holder, so it is remembered by a subscription.
    LumoSubscriber* holder = GetFocus();
    LumoNotifier toHolder;
    if (holder) toHolder.AddSubscriber(holder);
    // The focus is emptied before the broadcast, so that a receiver can claim it during the press
    // and the comparison below can tell.
    SetFocus(nullptr);
    mouseNotifier_.Broadcast(kMouseDown, &event);
    // If A had the focus and the press gives it to B or to nobody, A hears kFocusLost; if A claims
    // it again, it hears nothing. The old pointer is only compared, never followed, because its
    // object may be gone. Without an earlier holder the broadcast has no subscriber.
    if (GetFocus() != holder) toHolder.Broadcast(kFocusLost);
}
