/*
 * Numbers the display's failures so that they can travel as `std::error_code`.
 */
#pragma once

#include <system_error>

namespace platform {

enum class DisplayError {
    // Starts at 1, since a `std::error_code` of 0 counts as success.
    NoHostDisplay = 1,
    NoSuchDriver,
    UnsupportedMode,
    NotExclusive,
    OutOfMemory,
    BadSize,
    CannotFlip,
    FlipPending,
    SurfaceLost,
    SurfaceBusy,
    WrongFormat,
    UnusableScreen,
};

std::error_code make_error_code(DisplayError error);

/// That of every `DisplayError`.
const std::error_category& DisplayCategory();

}  // namespace platform

// Lets a function that returns `std::error_code` return a bare enumerator.
template <>
struct std::is_error_code_enum<platform::DisplayError> : std::true_type {};
