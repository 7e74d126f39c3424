#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/display/MessageBox.h"
#include "platform/display/Window.h"
#include "platform/drawing/Bitmap.h"

namespace platform {

/// The real window, in which the frame buffer is shown and from which the input comes.
class Host {
public:
    virtual ~Host() = default;

    /// Opens the host's window if need be, with this window's title and icon. False when it cannot be opened.
    virtual bool OpenWindow(const Window& window) = 0;
    virtual void CloseWindow() = 0;
    virtual void RaiseWindow() = 0;

    /// Reports, through `platform::user`, what has happened since the last call.
    virtual void ReadInput() = 0;

    /// Sleeps until the user does something or the time is up, and reports nothing. False when nothing came, so that
    /// there is nothing to read.
    virtual bool WaitForInput(std::chrono::nanoseconds time) = 0;

    /// Shows the frame buffer, whose pixels outside `changed` are as they were at the last call. False when the
    /// picture on the screen stays as it was: when no pixel of it differs, or when there is nowhere to show it.
    virtual bool Present(const Bitmap& frame, const Rect& changed) = 0;

    virtual void MoveCursor(Point position) = 0;
    virtual void SetCursorVisible(bool visible) = 0;

    /// Nothing when the box could not be shown or was closed without an answer.
    virtual std::optional<MessageBoxAnswer> Ask(const MessageBox& box) = 0;
};

}  // namespace platform
