/*
 * Makes sine tones and wraps sample bytes in a RIFF WAVE image. A tone starts as one level per
 * frame, which is scaled to integers and repeated for each channel before the header is put in
 * front. Every stage reads the format anew, so all of them must be given the same one.
 */
#include "sample/writers/WaveWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sample/writers/BitWriter.h"

namespace sample {

std::vector<uint8_t> WriteWave(const platform::WaveFormat& format, std::span<const uint8_t> samples) {
    constexpr uint32_t kFormatSize = 16;
    constexpr uint32_t kHeaderAfterRiffSize = 36;
    const auto dataSize = static_cast<uint32_t>(samples.size());
    const auto frameSize = static_cast<uint32_t>(format.BytesPerFrame());

    BitWriter image;
    image.WriteText("RIFF");
    // The RIFF size counts the padding byte, the data size below does not: 5 bytes of samples give
    // 36 + 5 + 1 = 42 here and 5 there.
    image.Write(kHeaderAfterRiffSize + dataSize + dataSize % 2, 32);
    image.WriteText("WAVEfmt ");
    image.Write(kFormatSize, 32);
    image.Write(format.encoding, 16);
    image.Write(format.channels, 16);
    image.Write(format.sampleRate, 32);
    image.Write(format.sampleRate * frameSize, 32);
    image.Write(frameSize, 16);
    image.Write(format.bitsPerSample, 16);
    image.WriteText("data");
    image.Write(dataSize, 32);
    image.WriteBytes(samples);
    image.PadTo(2);
    return image.Bytes();
}

std::vector<uint8_t> EncodeSamples(const platform::WaveFormat& format, std::span<const float> levels) {
    const bool wide = format.bitsPerSample == 16;
    const long fullScale = wide ? 32768 : 128;
    // 8-bit samples are unsigned around 128, 16-bit ones signed around 0.
    const long silence = wide ? 0 : 128;
    BitWriter samples;
    for (const float level : levels) {
        // Level 1 would give 32768, one more than 16 bits can hold, so it is cut to 32767. In 8
        // bits, -1 to 1 is stored as 0 to 255.
        const long value = std::clamp(std::lround(level * static_cast<float>(fullScale)), -fullScale, fullScale - 1);
        for (int channel = 0; channel < format.channels; ++channel)
            samples.Write(static_cast<uint32_t>(value + silence), format.bitsPerSample);
    }
    return samples.Bytes();
}

std::vector<uint8_t> ToneSamples(const platform::WaveFormat& format, double pitch, uint32_t milliseconds, float level) {
    // Multiplied in 64 bits, since 44100 Hz for 100000 ms already exceeds 32. A part of a frame is
    // dropped.
    std::vector<float> levels(uint64_t{format.sampleRate} * milliseconds / 1000);
    const double step = 2 * std::numbers::pi * pitch / format.sampleRate;
    for (size_t i = 0; i < levels.size(); ++i)
        levels[i] = level * static_cast<float>(std::sin(step * static_cast<double>(i)));
    return EncodeSamples(format, levels);
}

std::vector<uint8_t> WriteTone(const platform::WaveFormat& format, double pitch, uint32_t milliseconds, float level) {
    return WriteWave(format, ToneSamples(format, pitch, milliseconds, level));
}

}  // namespace sample
