/*
 * Translates volume, pan and milliseconds into the per-side gains and source frames that a voice
 * works in. A sound stays in its driver's list for its whole life. The driver counts the playing
 * ones there before a play may start.
 */
#include "platform/audio/Sound.h"

#include <algorithm>

#include "platform/audio/SoundDriver.h"

namespace platform {

Sound::Sound(SoundDriver& driver, const std::shared_ptr<SampleSource>& source)
    : driver_(driver), sampleRate_(source->SampleRate()), voice_(source, Voice::Level::UnderMasterVolume) {
    driver_.sounds_.push_back(this);
}

Sound::~Sound() { std::erase(driver_.sounds_, this); }

std::error_code Sound::Play() {
    const std::error_code error = driver_.CheckVoiceIsFreeFor(*this);
    if (!error) voice_.Play();
    return error;
}

void Sound::SetVolume(int volume) {
    volume_ = std::clamp(volume, 0, kMaxVolume);
    ApplyGain();
}

void Sound::SetPan(int pan) {
    pan_ = std::clamp(pan, 0, kMaxVolume);
    ApplyGain();
}

uint32_t Sound::PositionMs() const {
    // Rounds to the nearest millisecond: at 22050 Hz, SetPositionMs(1) goes to frame 22, which
    // plain division would read back as 0.
    return static_cast<uint32_t>((voice_.Position() * 1000 + sampleRate_ / 2) / sampleRate_);
}

void Sound::SetPositionMs(uint32_t position) { voice_.SetPosition(uint64_t{position} * sampleRate_ / 1000); }

std::optional<uint32_t> Sound::MillisecondsLeft() const {
    const std::optional<uint64_t> frames = voice_.FramesLeft();
    if (!frames) return std::nullopt;
    return static_cast<uint32_t>(std::min<uint64_t>((*frames * 1000 + sampleRate_ - 1) / sampleRate_, UINT32_MAX));
}

void Sound::ApplyGain() {
    const auto gain = [this](int distanceFromFarSide) {
        // A side loses level only once the pan passes the centre away from it: at full volume, pan
        // 95 gives 32 / 63 on the left and 63 / 63 on the right.
        return static_cast<float>(volume_ * std::min(distanceFromFarSide, kCentrePan)) / (kMaxVolume * kCentrePan);
    };
    voice_.SetGain(gain(kMaxVolume - pan_), gain(pan_));
}

}  // namespace platform
