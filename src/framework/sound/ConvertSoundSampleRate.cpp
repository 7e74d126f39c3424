/*
 * Checks the header tags in place, has ParseWave find the samples, and builds a second image with
 * values interpolated between neighbouring samples. The caller's image is replaced only once the
 * new one is complete, so a failed allocation leaves it as it was.
 */
#include "framework/sound/ConvertSoundSampleRate.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <span>

#include "engine/core/LumoLog.h"
#include "platform/audio/Wave.h"
#include "platform/system/LittleEndian.h"

namespace {

using platform::LoadLittleEndian;
using platform::StoreLittleEndian;

// Counted from the start of the image. They hold because "fmt " has to be the first chunk behind
// the 12-byte RIFF header.
enum Offset : size_t {
    kRiffSize = 4,
    kWaveTag = 8,
    kFormatTag = 12,
    kFormatSize = 16,
    kFormat = 20,
    kSampleRate = 24,
    kByteRate = 28,
};

constexpr size_t kChunkHeaderSize = 8;
constexpr platform::WaveFormat kDoubledFormat{.sampleRate = kQxSoundRate / 2, .bitsPerSample = 8, .channels = 1};

bool Refuse(const char* reason) {
    LumoLog("ConvertSoundSampleRate: %s\n", reason);
    return false;
}

bool HasTag(std::span<const uint8_t> image, size_t offset, const char* tag) {
    return offset + 4 <= image.size() && std::memcmp(&image[offset], tag, 4) == 0;
}

// Writes the first sample once more in front, then each sample followed by its mean with the next,
// then the last: 10, 20, 40 become 10, 10, 15, 20, 30, 40. That is exactly twice the count, but
// there must be a first and a last sample.
std::vector<uint8_t> Doubled(std::span<const uint8_t> image, const platform::WaveLayout& layout) {
    const auto samples = image.subspan(layout.dataOffset, layout.dataSize);
    std::vector<uint8_t> doubled(image.size() + samples.size());
    auto out = std::copy(image.begin(), samples.begin(), doubled.begin());
    *out++ = samples.front();
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        *out++ = samples[i];
        *out++ = static_cast<uint8_t>((samples[i] + samples[i + 1]) / 2);
    }
    *out++ = samples.back();
    std::copy(samples.end(), image.end(), out);

    // The file grows by one byte for each sample.
    StoreLittleEndian<uint32_t>(doubled, kRiffSize, LoadLittleEndian<uint32_t>(image, kRiffSize) + samples.size());
    StoreLittleEndian<uint32_t>(doubled, kSampleRate, kQxSoundRate);
    // With one byte to a sample, the byte rate equals the sample rate.
    StoreLittleEndian<uint32_t>(doubled, kByteRate, kQxSoundRate);
    // The size of the data chunk is the four bytes just before its samples.
    StoreLittleEndian<uint32_t>(doubled, layout.dataOffset - sizeof(uint32_t), 2 * samples.size());
    return doubled;
}

}  // namespace

bool ConvertSoundSampleRate(std::vector<uint8_t>& image, uint32_t targetRate) {
    if (targetRate != kQxSoundRate) return Refuse("only converts 8-11 to 8-22");
    if (!HasTag(image, 0, "RIFF")) return Refuse("not a RIFF file.");
    if (!HasTag(image, kWaveTag, "WAVE")) return Refuse("not a WAVE file.");
    // The size test also covers the four bytes of the sample rate, which are read next.
    if (!HasTag(image, kFormatTag, "fmt ") || image.size() < kByteRate) return Refuse("no 'fmt ' tag.");
    if (LoadLittleEndian<uint32_t>(image, kSampleRate) == kQxSoundRate) return true;

    const std::optional<platform::WaveLayout> layout = platform::ParseWave(image);
    // Other formats leave before the layout is judged, so only a sound that would be doubled has
    // to have "data" right behind "fmt ".
    if (layout && layout->format != kDoubledFormat) return true;
    // A format of 16 bytes puts the samples at 20 + 16 + 8 = 44.
    const size_t behindFormat = size_t{kFormat} + LoadLittleEndian<uint32_t>(image, kFormatSize);
    if (!layout || layout->dataOffset != behindFormat + kChunkHeaderSize) return Refuse("no 'data' tag.");
    if (layout->dataSize < 2) return true;

    try {
        image = Doubled(image, *layout);
    } catch (const std::bad_alloc&) {
        return Refuse("allocation failure.");
    }
    return true;
}
