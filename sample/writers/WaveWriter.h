#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/Wave.h"

namespace sample {

/// A RIFF WAVE image: the canonical 44-byte header, then `samples`, which are already in `format`.
std::vector<uint8_t> WriteWave(const platform::WaveFormat& format, std::span<const uint8_t> samples);

/// Turns levels from -1 to 1, one for each frame, into the bytes of a playable format, the same on every channel.
std::vector<uint8_t> EncodeSamples(const platform::WaveFormat& format, std::span<const float> levels);

/// The samples of a sine wave of `pitch` Hz whose peaks reach `level`.
std::vector<uint8_t> ToneSamples(const platform::WaveFormat& format, double pitch, uint32_t milliseconds,
                                 float level = 0.5F);

/// A WAVE image of such a tone.
std::vector<uint8_t> WriteTone(const platform::WaveFormat& format, double pitch, uint32_t milliseconds,
                               float level = 0.5F);

}  // namespace sample
