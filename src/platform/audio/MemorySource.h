#pragma once

#include <vector>

#include "platform/audio/SampleSource.h"

namespace platform {

/// Samples held in memory. They never change, so any number of voices may share them.
class MemorySource final : public SampleSource {
public:
    /// Copies the samples, which are in a playable format.
    MemorySource(const WaveFormat& format, std::span<const uint8_t> samples)
        : format_(format), samples_(samples.begin(), samples.end()) {}

    uint32_t SampleRate() const override { return format_.sampleRate; }
    uint64_t FrameCount() const override { return samples_.size() / format_.BytesPerFrame(); }
    StereoFrame Frame(uint64_t index) override {
        return DecodeFrame(format_, &samples_[index * format_.BytesPerFrame()]);
    }

private:
    const WaveFormat format_;
    const std::vector<uint8_t> samples_;
};

}  // namespace platform
