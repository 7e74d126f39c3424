#pragma once

#include <system_error>

namespace platform {

/// Why a movie cannot be played. Converts to `std::error_code`, whose message follows "the movie cannot be played: ".
enum class MovieError {
    BadHeader = 1,
    Truncated,
    BadLayout,
    BadTables,
};

std::error_code make_error_code(MovieError error);

}  // namespace platform

template <>
struct std::is_error_code_enum<platform::MovieError> : std::true_type {};
