#pragma once

#include <string_view>
#include <system_error>

#include "platform/drawing/Screen.h"

namespace platform {

struct DisplaySettings {
    ScreenMode desktop;      ///< The screen's mode until the program sets another; never the monitor's.
    bool fullScreen = true;  ///< Otherwise the picture is shown in a window that the user can resize.
    /// Told why, before the program ends for a display that has gone: "the connection to the display :1 was lost".
    void (*onLoss)(std::string_view reason) = nullptr;
};

/// Connects the layer to the user's display, until `ShutDown`. From then on the front `Window` is a real one, in which
/// the screen is shown as large as its proportions allow, sharp and on black, and the calling thread asks to be woken
/// promptly (`AskForPromptWakes`).
///
/// Prints nothing. `DisplayError::NoHostDisplay` when there is no display, and an error of `Screen::SetDesktop` (not a
/// `DisplayError`) when the settings make no sense. `DisplayError::UnusableScreen` when the display has pixels that
/// no window can be drawn in; it is open all the same, so that a message box can say so.
[[nodiscard]] std::error_code OpenHostDisplay(const DisplaySettings& settings = {});

}  // namespace platform
