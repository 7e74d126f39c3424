#pragma once

#include "platform/display/Message.h"
#include "platform/drawing/Geometry.h"

namespace platform {

enum class MouseButton { Left, Right };

/// In the screen's pixels.
Point GetCursorPosition();

/// Moves the cursor, the host's too. It stays on the screen.
void SetCursorPosition(Point position);

/// Adds 1 to the cursor's show count or takes 1 from it, and answers the new count. The count starts at 0, and the
/// cursor shows while it is not negative.
int ShowCursor(bool show);
bool IsCursorVisible();

bool IsButtonDown(MouseButton button);

/// Never true of `Key::Other`.
bool IsKeyDown(Key key);

/// What the user does. The host's window reports through these calls, and a test makes them in its place. Each changes
/// the state read above and posts its messages to the front window, if there is one.
namespace user {

void MovePointer(Point position);
void PressButton(MouseButton button);
void ReleaseButton(MouseButton button);

/// A move, a press and a release.
void Click(Point position, MouseButton button = MouseButton::Left);

/// Escape, Backspace, Return and Tab also type their control characters.
void PressKey(Key key);
void ReleaseKey(Key key);

/// What the key just pressed types.
void TypeCharacter(char character);

/// Turns to the program or away from it; nothing when that is no change. Coming back also repaints the window.
void Activate(bool active);

void CloseWindow();

}  // namespace user
}  // namespace platform
