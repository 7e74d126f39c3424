#pragma once

#include <cstdint>

#include "platform/audio/Wave.h"

namespace platform {

struct StereoFrame {
    int16_t left = 0;
    int16_t right = 0;

    bool operator==(const StereoFrame&) const = default;
};

/// Widens the frame at `bytes`, which is in a playable format.
inline StereoFrame DecodeFrame(const WaveFormat& format, const uint8_t* bytes) {
    const auto sample = [&](int channel) {
        return static_cast<int16_t>(format.bitsPerSample == 8 ? (bytes[channel] - 128) * 256
                                                              : bytes[2 * channel] | bytes[2 * channel + 1] << 8);
    };
    return {sample(0), sample(format.channels - 1)};
}

/// What a voice plays. The mixer calls a source with its lock held, perhaps on its own thread.
class SampleSource {
public:
    virtual ~SampleSource() = default;

    virtual uint32_t SampleRate() const = 0;
    virtual uint64_t FrameCount() const = 0;
    /// `index` is below the frame count, and usually close to the one asked for last.
    virtual StereoFrame Frame(uint64_t index) = 0;
};

}  // namespace platform
