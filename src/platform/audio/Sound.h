#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/audio/Mixer.h"
#include "platform/audio/Voice.h"

namespace platform {

class SoundDriver;

/// A sample in memory or a stream from a file, made by a `SoundDriver`, which must outlive it.
class Sound {
public:
    using Status = Voice::Status;

    static constexpr int kCentrePan = 63;

    ~Sound();

    /// A sound is done until it is played, and again once it has run out or was stopped.
    Status GetStatus() const { return voice_.GetStatus(); }
    /// Plays on from the present position. Fails when all of the driver's voices are playing other sounds.
    std::error_code Play();
    /// Holds a playing sound at its position, with its loop count.
    void Pause() { voice_.Pause(); }
    /// Ends the sound as running out does: it is rewound, and its loop count is 1 again.
    void Stop() { voice_.Stop(); }

    /// Has this sound, which waits with its volume, pan, position and loop count set, start at the frame after the last
    /// one of `previous` when that runs out: what `Voice::Follow` does.
    void Follow(Sound& previous) { voice_.Follow(previous.voice_); }
    void Unfollow() { voice_.Unfollow(); }
    /// Whether the sound was started by the end of the one that it followed, and has not been played or stopped since.
    bool TookOver() const { return voice_.TookOver(); }

    /// 0 to `kMaxVolume`, linear; other values are clamped. At first the top.
    int Volume() const { return volume_; }
    void SetVolume(int volume);
    /// 0 (left only) to `kMaxVolume` (right only); other values are clamped. At the centre both sides are at full
    /// level.
    void SetPan(int pan);

    /// The plays that are left, counting the present one, or `kLoopForever`. A negative count plays once.
    int LoopCount() const { return voice_.LoopCount(); }
    void SetLoopCount(int count) { voice_.SetLoopCount(count); }

    /// Milliseconds from the start of the present play.
    uint32_t PositionMs() const;
    void SetPositionMs(uint32_t position);
    /// Of a playing sound that will end, the milliseconds until it does, rounded up; none for one that loops for ever
    /// or is not playing.
    std::optional<uint32_t> MillisecondsLeft() const;

private:
    friend class SoundDriver;

    Sound(SoundDriver& driver, const std::shared_ptr<SampleSource>& source);
    void ApplyGain();

    SoundDriver& driver_;
    const uint32_t sampleRate_;
    Voice voice_;
    int volume_ = kMaxVolume;
    int pan_ = kCentrePan;
};

}  // namespace platform
