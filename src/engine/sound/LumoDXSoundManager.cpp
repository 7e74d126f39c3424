/*
 * Supplies sounds and channels that fit together: the channels can play only sounds whose buffer
 * is a LumoDXRtgSound, which is the kind made here.
 */
#include "engine/sound/LumoDXSoundManager.h"

#include "engine/core/LumoError.h"
#include "engine/core/LumoWindowState.h"
#include "engine/sound/LumoDXRtgSound.h"
#include "engine/sound/LumoDXSoundChannel.h"
#include "platform/audio/Mixer.h"

LumoDXSoundManager::LumoDXSoundManager() {
    if (!LumoMainWindow) throw LumoError(LumoErrorCode::CantBuild);
}

void LumoDXSoundManager::SetPrimaryFormat(const LumoSound& sound) {
    // The output takes the format of the sound's last upload, so the samples must be loaded before
    // this call.
    if (const LumoDXRtgSound* samples = LumoDXRtgSound::Of(sound))
        LumoCheck(platform::SetOutputFormat(samples->GetFormat()));
}

std::unique_ptr<LumoSoundBuffer> LumoDXSoundManager::CreateSoundBuffer() const {
    return std::make_unique<LumoDXRtgSound>();
}

std::unique_ptr<LumoSoundChannel> LumoDXSoundManager::CreateChannel() const {
    return std::make_unique<LumoDXSoundChannel>();
}
