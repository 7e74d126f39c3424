#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/audio/SampleSource.h"

namespace platform {

class Mixer;

/// The loop count of a sound that repeats until it is stopped. Any other count is the number of times that it plays.
inline constexpr int kLoopForever = 0;

/// One source on its way through the mixer, with its own place, pitch and level. It starts out done, at frame 0.
class Voice {
public:
    enum class Status { Done, Playing, Paused };
    enum class Level { Own, UnderMasterVolume };

    Voice(std::shared_ptr<SampleSource> source, Level level);
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    Status GetStatus() const;
    /// Plays on from the present place.
    void Play();
    /// Holds a playing voice at its place.
    void Pause();
    /// Makes the voice done, at frame 0 and with a loop count of 1, as running out does.
    void Stop();

    /// The plays that are left, counting the present one.
    int LoopCount() const;
    void SetLoopCount(int count);

    /// The place within the source, in frames. A place past the end is the end.
    uint64_t Position() const;
    void SetPosition(uint64_t frame);

    /// How many frames of the source are played in a second; at first its own sample rate.
    void SetFrequency(uint32_t frequency);
    /// Linear factors from 0 to 1.
    void SetGain(float left, float right);

private:
    friend class Mixer;

    struct Sum {
        float left = 0;
        float right = 0;
    };

    // The mixer calls these two with its lock held.
    void AddTo(std::span<Sum> sums, uint32_t outputRate, float masterGain);
    void Advance(uint64_t outputFrames, uint32_t outputRate);

    uint64_t FollowingFrame() const;
    /// Turns a place at or past the end into the next play, or ends the voice.
    void WrapAround();
    void Finish();

    const std::shared_ptr<Mixer> mixer_;
    const std::shared_ptr<SampleSource> source_;
    const uint64_t frameCount_;
    const Level level_;
    Status status_ = Status::Done;
    int loopCount_ = 1;
    uint32_t frequency_;
    float leftGain_ = 1;
    float rightGain_ = 1;

    /// The place is `frame_ + phase_ / output rate`: a whole fraction, so that long sounds do not drift.
    uint64_t frame_ = 0;
    uint32_t phase_ = 0;
};

}  // namespace platform
