/*
 * Plays one set of samples through a voice per buffer. Duplicates share the source but not the
 * position, gain or frequency, which belong to each voice. Volume and frequency are range-checked
 * here before they reach the voice.
 */
#include "platform/audio/SoundBuffer.h"

#include <cmath>
#include <utility>

#include "platform/audio/MemorySource.h"
#include "platform/audio/SoundError.h"

namespace platform {

std::unique_ptr<SoundBuffer> SoundBuffer::Create(const WaveFormat& format, std::span<const uint8_t> samples,
                                                 std::error_code& error) {
    error = format.IsPlayable() ? std::error_code() : SoundError::UnsupportedFormat;
    if (error) return nullptr;
    return std::unique_ptr<SoundBuffer>(new SoundBuffer(std::make_shared<MemorySource>(format, samples)));
}

SoundBuffer::SoundBuffer(std::shared_ptr<SampleSource> source)
    : source_(std::move(source)), voice_(source_, Voice::Level::Own) {}

std::unique_ptr<SoundBuffer> SoundBuffer::Duplicate() const {
    return std::unique_ptr<SoundBuffer>(new SoundBuffer(source_));
}

void SoundBuffer::Play(bool loop) {
    voice_.SetLoopCount(loop ? kLoopForever : 1);
    voice_.Play();
}

void SoundBuffer::PlayAfter(SoundBuffer& previous, bool loop, std::weak_ptr<void> keeper) {
    voice_.SetLoopCount(loop ? kLoopForever : 1);
    // An empty `keeper` counts as expired, so this buffer would then not take over.
    voice_.Follow(previous.voice_, std::move(keeper));
}

std::error_code SoundBuffer::SetVolume(int volume) {
    if (volume < kSilence || volume > kFullVolume) return SoundError::OutOfRange;
    constexpr float kTenfold = 2000;
    // A factor of ten is 2000 hundredths of a decibel, so -2000 gives 0.1. The lowest volume would
    // still give 0.00001, hence the explicit 0.
    const float gain = volume == kSilence ? 0 : std::pow(10.0F, static_cast<float>(volume) / kTenfold);
    voice_.SetGain(gain, gain);
    return {};
}

std::error_code SoundBuffer::SetFrequency(uint32_t frequency) {
    // Tested before the range, since 0 lies below the minimum. The voice divides by its frequency,
    // which must not be 0.
    if (frequency == kOwnFrequency) {
        frequency = source_->SampleRate();
    } else if (frequency < kMinFrequency || frequency > kMaxFrequency) {
        return SoundError::OutOfRange;
    }
    voice_.SetFrequency(frequency);
    return {};
}

}  // namespace platform
