#pragma once

#include <system_error>

namespace platform {

/// Why a sound call failed. Converts to `std::error_code`, whose message is fit for a log.
enum class SoundError {
    NotWave = 1,
    UnsupportedFormat,
    OutOfRange,
    NoFreeVoice,
};

std::error_code make_error_code(SoundError error);

}  // namespace platform

template <>
struct std::is_error_code_enum<platform::SoundError> : std::true_type {};
