#include "engine/sound/LumoDXSoundChannel.h"

#include "engine/core/LumoError.h"
#include "engine/sound/LumoDXRtgSound.h"

void LumoDXSoundChannel::SetVolume(uint8_t volume) {
    volume_ = volume;
    if (IsOutputBusy()) LumoCheck(playing_->SetVolume(ToDecibels(volume)));
}

void LumoDXSoundChannel::SetFrequency(uint32_t frequency) {
    frequency_ = frequency;
    if (IsOutputBusy()) LumoCheck(playing_->SetFrequency(frequency));
}

bool LumoDXSoundChannel::StartOutput(const LumoSound& sound, bool loop) {
    const LumoDXRtgSound* samples = LumoDXRtgSound::Of(sound);
    if (!samples) return false;
    playing_ = samples->GetStaticBuffer().Duplicate();
    LumoCheck(playing_->SetVolume(ToDecibels(volume_)));
    LumoCheck(playing_->SetFrequency(frequency_));
    playing_->Play(loop);
    return true;
}
