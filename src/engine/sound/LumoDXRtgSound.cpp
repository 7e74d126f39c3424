/*
 * Turns a sound's samples into the static buffer that channels duplicate, and finds that buffer
 * again from the sound.
 */
#include "engine/sound/LumoDXRtgSound.h"

#include "engine/core/LumoError.h"
#include "engine/sound/LumoSound.h"

const LumoDXRtgSound* LumoDXRtgSound::Of(const LumoSound& sound) {
    const auto* buffer = dynamic_cast<const LumoDXRtgSound*>(&sound.GetPlatformBuffer());
    return buffer && buffer->staticBuffer_ ? buffer : nullptr;
}

void LumoDXRtgSound::Upload(const platform::WaveFormat* format, std::span<const uint8_t> samples) {
    // Released first, so a null format just frees the buffer and Of then answers null.
    Release();
    if (!format) return;
    format_ = *format;
    std::error_code error;
    staticBuffer_ = platform::SoundBuffer::Create(format_, samples, error);
    LumoCheck(error);
}
