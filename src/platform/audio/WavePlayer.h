#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/audio/Voice.h"

namespace platform {

/// The simplest way to be heard: one WAVE image at a time, at full level. All players of the process share that one
/// place.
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
    bool IsPlaying() const;
    /// Stops the sound that is playing, whichever player started it.
    void Purge();

private:
    const std::shared_ptr<std::unique_ptr<Voice>> voice_;
};

}  // namespace platform
