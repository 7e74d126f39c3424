/*
 * Turns a `SoundError` into a `std::error_code` whose category takes its messages from `Describe`.
 */
#include "platform/audio/SoundError.h"

#include "platform/system/ErrorCategory.h"

namespace platform {
namespace {

// A named array, because a string literal cannot be a template argument itself.
constexpr char kName[] = "sound";

const char* Describe(SoundError error) {
    switch (error) {
        case SoundError::NotWave: return "Not a valid WAVE file";
        case SoundError::UnsupportedFormat: return "Unsupported sample format";
        case SoundError::OutOfRange: return "Value out of range";
        case SoundError::NoFreeVoice: return "No free voice";
    }
    // Reached for 0, which no enumerator has, since they start at 1.
    return "No error";
}

}  // namespace

std::error_code make_error_code(SoundError error) {
    return {static_cast<int>(error), ErrorCategoryOf<SoundError, kName, Describe>()};
}

}  // namespace platform
