#include "platform/audio/SoundError.h"

#include <string>

namespace platform {
namespace {

class SoundCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "sound"; }

    std::string message(int error) const override {
        switch (static_cast<SoundError>(error)) {
            case SoundError::NotWave: return "Not a valid WAVE file";
            case SoundError::UnsupportedFormat: return "Unsupported sample format";
            case SoundError::OutOfRange: return "Value out of range";
            case SoundError::NoFreeVoice: return "No free voice";
        }
        return "No error";
    }
};

}  // namespace

std::error_code make_error_code(SoundError error) {
    static const SoundCategory category;
    return {static_cast<int>(error), category};
}

}  // namespace platform
