#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <system_error>

#include "platform/audio/Voice.h"
#include "platform/audio/Wave.h"

namespace platform {

/// Samples that are uploaded once and played by any number of duplicates, each with its own volume and frequency. The
/// master volume does not apply.
class SoundBuffer {
public:
    /// Volumes are in hundredths of a decibel.
    static constexpr int kSilence = -10000;
    static constexpr int kFullVolume = 0;

    static constexpr uint32_t kOwnFrequency = 0;
    static constexpr uint32_t kMinFrequency = 100;
    static constexpr uint32_t kMaxFrequency = 100000;

    /// Copies the samples. Gives none, and the reason, for a format that cannot be played.
    static std::unique_ptr<SoundBuffer> Create(const WaveFormat& format, std::span<const uint8_t> samples,
                                               std::error_code& error);
    /// A stopped buffer over the same samples, at full volume and their own frequency. It may outlive this one.
    std::unique_ptr<SoundBuffer> Duplicate() const;

    void Play(bool loop);
    /// Has this buffer start at the frame after the last one of `previous` when that runs out, unless `keeper` has
    /// expired by then: what `Voice::Follow` does.
    void PlayAfter(SoundBuffer& previous, bool loop, std::weak_ptr<void> keeper);
    /// Whether the buffer was started by the end of the one that it followed, and has not been played or stopped since.
    bool TookOver() const { return voice_.TookOver(); }
    void Stop() { voice_.Stop(); }
    bool IsPlaying() const { return voice_.GetStatus() == Voice::Status::Playing; }

    std::error_code SetVolume(int volume);
    std::error_code SetFrequency(uint32_t frequency);

private:
    explicit SoundBuffer(std::shared_ptr<SampleSource> source);

    const std::shared_ptr<SampleSource> source_;
    Voice voice_;
};

}  // namespace platform
