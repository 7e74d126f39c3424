#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/audio/Voice.h"

namespace platform {

struct WavePlayerPlace;

/// The simplest way to be heard: one WAVE image at a time, at full level, and perhaps one readied to follow it. All
/// players of the process share that one place.
class WavePlayer {
public:
    struct Options {
        /// Repeat until purged or replaced.
        bool loop = false;
        /// Give way to a sound that is playing instead of replacing it.
        bool noStop = false;
    };

    WavePlayer();

    /// Starts a copy of the image's samples and returns at once. False when the image is no PCM WAVE or had to give
    /// way; whatever was playing then goes on.
    bool Play(std::span<const uint8_t> image, Options options);
    /// Readies a copy of the image's samples to start at the frame after the last one of the sound that is playing,
    /// when that runs out, unless `keeper` has expired by then; it replaces one readied before. False when the image is
    /// no PCM WAVE or nothing plays.
    bool PlayNext(std::span<const uint8_t> image, bool loop, std::weak_ptr<void> keeper);
    /// Whether the readied sound has taken over; from then on it is the one that plays.
    bool MoveOn();
    /// Whether a sound is heard, also one that took over.
    bool IsPlaying() const;
    /// Stops the sound that is playing, whichever player started it, and the one readied.
    void Purge();

private:
    const std::shared_ptr<WavePlayerPlace> place_;
};

}  // namespace platform
