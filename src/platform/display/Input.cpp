/*
 * Keeps input in two states that the desktop holds: the live one, which the `user` calls write as
 * things happen, and the seen one, which the program's questions are answered from. Presses,
 * releases and typed characters also post a message to the front window; a pointer move posts
 * none.
 */
#include "platform/display/Input.h"

#include <algorithm>

#include "platform/display/Desktop.h"
#include "platform/drawing/Screen.h"

namespace platform {
namespace {

// The 0 means that the key types nothing, and `PressKey` tests for it.
char ControlCharacterOf(Key key) {
    switch (key) {
        case Key::Escape: return '\x1B';
        case Key::Backspace: return '\b';
        case Key::Return: return '\r';
        case Key::Tab: return '\t';
        default: return 0;
    }
}

// The state changes before the message is posted. A message is handled with the input as it stood
// at its posting, so in the other order the handler of a press would read the button as up.
void SetButton(MouseButton button, bool down, MessageKind kind) {
    Desktop& desktop = Desktop::Get();
    desktop.GetLiveInput().buttons[static_cast<size_t>(button)] = down;
    desktop.PostToFront({.kind = kind});
}

void SetKey(Key key, bool down) {
    Desktop& desktop = Desktop::Get();
    // `Other` stands for many keys at once, so no state is kept for it, but its messages are still
    // posted.
    if (key != Key::Other) desktop.GetLiveInput().keys[static_cast<size_t>(key)] = down;
    desktop.PostToFront({.kind = down ? MessageKind::KeyDown : MessageKind::KeyUp, .key = key});
}

}  // namespace

Point GetCursorPosition() { return Desktop::Get().GetSeenInput().cursor; }

void SetCursorPosition(Point position) {
    user::MovePointer(position);
    Desktop& desktop = Desktop::Get();
    // Takes the clamped position, so that the program reads it back at once, without waiting for a
    // message.
    desktop.GetSeenInput().cursor = desktop.GetLiveInput().cursor;
    if (Host* host = desktop.GetHost()) host->MoveCursor(desktop.GetLiveInput().cursor);
}

int ShowCursor(bool show) { return Desktop::Get().AddToCursorCount(show ? 1 : -1); }

bool IsCursorVisible() { return Desktop::Get().IsCursorVisible(); }

bool IsButtonDown(MouseButton button) { return Desktop::Get().GetSeenInput().buttons[static_cast<size_t>(button)]; }

bool IsKeyDown(Key key) { return Desktop::Get().GetSeenInput().keys[static_cast<size_t>(key)]; }

namespace user {

void MovePointer(Point position) {
    const ScreenMode mode = Screen::Get().GetMode();
    // On a screen of 640 by 480, (700, -5) becomes (639, 0).
    Desktop::Get().GetLiveInput().cursor = {std::clamp(position.x, 0, mode.width - 1),
                                            std::clamp(position.y, 0, mode.height - 1)};
}

void PressButton(MouseButton button) {
    SetButton(button, true, button == MouseButton::Left ? MessageKind::LeftButtonDown : MessageKind::RightButtonDown);
}

void ReleaseButton(MouseButton button) {
    SetButton(button, false, button == MouseButton::Left ? MessageKind::LeftButtonUp : MessageKind::RightButtonUp);
}

void Click(Point position, MouseButton button) {
    MovePointer(position);
    PressButton(button);
    ReleaseButton(button);
}

void PressKey(Key key) {
    SetKey(key, true);
    // The `KeyDown` is already queued here, so the character follows it.
    if (const char character = ControlCharacterOf(key)) TypeCharacter(character);
}

void ReleaseKey(Key key) { SetKey(key, false); }

void TypeCharacter(char character) {
    Desktop::Get().PostToFront({.kind = MessageKind::Character, .character = character});
}

void Activate(bool active) { Desktop::Get().Activate(active); }

void CloseWindow() { Desktop::Get().PostToFront({.kind = MessageKind::Close}); }

}  // namespace user
}  // namespace platform
