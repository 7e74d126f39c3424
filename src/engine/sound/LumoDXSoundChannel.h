#pragma once

#include <memory>

#include "engine/sound/LumoSoundChannel.h"
#include "platform/audio/SoundBuffer.h"

/// A channel that plays a duplicate of a sound's static buffer, so that any number of channels can play at once, even
/// the same sound. A frequency that the host refuses throws OsError when it is first used.
class LumoDXSoundChannel final : public LumoSoundChannel {
public:
    /// A channel volume in hundredths of a decibel: evenly from -27 dB up, but for 0, which is silence.
    static constexpr int ToDecibels(uint8_t volume) {
        constexpr int kRange = 2700;
        return volume == 0 ? platform::SoundBuffer::kSilence : volume * kRange / kFullVolume - kRange;
    }

    LumoDXSoundChannel() : LumoSoundChannel(NoPurge()) {}

    bool Play(LumoSound& sound, bool queue, bool loop) override { return PlayOrQueue(sound, queue, loop); }
    void SetVolume(uint8_t volume) override;
    void SetFrequency(uint32_t frequency) override;

private:
    bool IsOutputBusy() const override;
    bool StartOutput(const LumoSound& sound, bool loop) override;
    bool ReadyOutput(const LumoSound& sound, bool loop, std::weak_ptr<void> keeper) override;
    bool OutputMovedOn() override;
    void StopOutput() override;
    /// A duplicate of the sound's static buffer at the channel's volume and frequency; none without a static buffer.
    std::unique_ptr<platform::SoundBuffer> Duplicate(const LumoSound& sound) const;

    std::unique_ptr<platform::SoundBuffer> playing_;
    /// Readied to follow the one that plays.
    std::unique_ptr<platform::SoundBuffer> next_;
    uint8_t volume_ = kFullVolume;
    uint32_t frequency_ = platform::SoundBuffer::kOwnFrequency;
};
