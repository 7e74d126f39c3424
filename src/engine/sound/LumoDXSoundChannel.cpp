/*
 * Plays a sound through its own duplicate of the static buffer, with at most one more readied to
 * follow it. StartOutput fills playing_, ReadyOutput chains next_ to it, and OutputMovedOn shifts
 * next_ into its place after the takeover. Thus next_ exists only beside a playing_, which lets
 * the setters use playing_ whenever the output is busy.
 */
#include "engine/sound/LumoDXSoundChannel.h"

#include <utility>

#include "engine/core/LumoError.h"
#include "engine/sound/LumoDXRtgSound.h"

void LumoDXSoundChannel::SetVolume(uint8_t volume) {
    // Kept even when nothing plays, since Duplicate gives it to the next buffer.
    volume_ = volume;
    if (IsOutputBusy()) LumoCheck(playing_->SetVolume(ToDecibels(volume)));
    if (next_) LumoCheck(next_->SetVolume(ToDecibels(volume)));
}

void LumoDXSoundChannel::SetFrequency(uint32_t frequency) {
    frequency_ = frequency;
    if (IsOutputBusy()) LumoCheck(playing_->SetFrequency(frequency));
    if (next_) LumoCheck(next_->SetFrequency(frequency));
}

bool LumoDXSoundChannel::IsOutputBusy() const {
    return (playing_ && playing_->IsPlaying()) || (next_ && next_->IsPlaying());
}

bool LumoDXSoundChannel::StartOutput(const LumoSound& sound, bool loop) {
    // Duplicated before anything is dropped, so a sound without a static buffer leaves the current
    // output playing.
    std::unique_ptr<platform::SoundBuffer> buffer = Duplicate(sound);
    if (!buffer) return false;
    next_.reset();
    playing_ = std::move(buffer);
    playing_->Play(loop);
    return true;
}

bool LumoDXSoundChannel::ReadyOutput(const LumoSound& sound, bool loop, std::weak_ptr<void> keeper) {
    if (!playing_) return false;
    next_ = Duplicate(sound);
    if (next_) next_->PlayAfter(*playing_, loop, std::move(keeper));
    return next_ != nullptr;
}

bool LumoDXSoundChannel::OutputMovedOn() {
    if (!next_ || !next_->TookOver()) return false;
    playing_ = std::move(next_);
    return true;
}

void LumoDXSoundChannel::StopOutput() {
    next_.reset();
    playing_.reset();
}

std::unique_ptr<platform::SoundBuffer> LumoDXSoundChannel::Duplicate(const LumoSound& sound) const {
    const LumoDXRtgSound* samples = LumoDXRtgSound::Of(sound);
    if (!samples) return nullptr;
    std::unique_ptr<platform::SoundBuffer> buffer = samples->GetStaticBuffer().Duplicate();
    // Full volume gives 0 and half of it about -1350, in hundredths of a decibel.
    LumoCheck(buffer->SetVolume(ToDecibels(volume_)));
    LumoCheck(buffer->SetFrequency(frequency_));
    return buffer;
}
