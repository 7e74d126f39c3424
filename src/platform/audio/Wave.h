#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace platform {

/// How samples are laid out: the part of a WAVE file's "fmt " chunk that does not follow from the rest.
struct WaveFormat {
    static constexpr uint16_t kPcm = 1;

    uint32_t sampleRate = 22050;
    /// 8-bit samples are unsigned; 16-bit samples are signed and little-endian.
    uint16_t bitsPerSample = 16;
    uint16_t channels = 1;
    uint16_t encoding = kPcm;

    /// The bytes of one frame, which is one sample for each channel.
    constexpr size_t BytesPerFrame() const { return size_t{channels} * bitsPerSample / 8; }

    constexpr bool IsPlayable() const {
        return encoding == kPcm && sampleRate != 0 && (bitsPerSample == 8 || bitsPerSample == 16) &&
               (channels == 1 || channels == 2);
    }

    bool operator==(const WaveFormat&) const = default;
};

/// What a RIFF WAVE image holds, and where.
struct WaveLayout {
    WaveFormat format;
    size_t dataOffset = 0;
    size_t dataSize = 0;
};

/// Fills `bytes` from `offset` of an image, or answers false.
using WaveReader = std::function<bool(size_t offset, std::span<uint8_t> bytes)>;

/// Walks the chunks of a RIFF WAVE image. Gives nothing when "fmt " or "data" is missing, a chunk on the way to them
/// passes the end of the image, or the rate, the channel count or the sample width is 0. The format need not be one
/// that the mixer can play.
std::optional<WaveLayout> ParseWave(std::span<const uint8_t> image);
std::optional<WaveLayout> ParseWave(size_t imageSize, const WaveReader& read);

}  // namespace platform
