/*
 * Finds the format and the samples of a RIFF WAVE image by walking its chunks through a reader
 * callback, so that the whole image need not be in memory. Each size is checked against the image
 * before the walk moves on, and the first failure ends it with nothing. The overload for a span
 * runs the same walk over bytes in memory.
 */
#include "platform/audio/Wave.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/system/LittleEndian.h"

namespace platform {
namespace {

constexpr size_t kRiffHeaderSize = 12;
constexpr size_t kChunkHeaderSize = 8;
constexpr size_t kFormatSize = 16;
constexpr size_t kTagSize = 4;

enum FormatField : size_t { kEncoding = 0, kChannels = 2, kSampleRate = 4, kBitsPerSample = 14 };

bool HasTag(const uint8_t* bytes, const char* tag) { return std::memcmp(bytes, tag, kTagSize) == 0; }

// A longer chunk is accepted and its extra bytes stay unread; a shorter one fails.
std::optional<WaveFormat> ReadFormat(const WaveReader& read, size_t offset, size_t size) {
    std::array<uint8_t, kFormatSize> bytes;
    if (size < bytes.size() || !read(offset, bytes)) return std::nullopt;
    const WaveFormat format{.sampleRate = LoadLittleEndian<uint32_t>(bytes, kSampleRate),
                            .bitsPerSample = LoadLittleEndian<uint16_t>(bytes, kBitsPerSample),
                            .channels = LoadLittleEndian<uint16_t>(bytes, kChannels),
                            .encoding = LoadLittleEndian<uint16_t>(bytes, kEncoding)};
    if (format.sampleRate == 0 || format.bitsPerSample == 0 || format.channels == 0) return std::nullopt;
    return format;
}

}  // namespace

std::optional<WaveLayout> ParseWave(size_t imageSize, const WaveReader& read) {
    std::array<uint8_t, kRiffHeaderSize> riff;
    if (imageSize < riff.size() || !read(0, riff)) return std::nullopt;
    // The size between the two tags is not looked at: the bounds come from `imageSize` alone.
    if (!HasTag(&riff[0], "RIFF") || !HasTag(&riff[kChunkHeaderSize], "WAVE")) return std::nullopt;

    WaveLayout layout;
    bool hasFormat = false;
    bool hasData = false;
    // Stops once both chunks are found, in either order, so later ones are never read. With a
    // first chunk of 5 bytes, its body is at 20 and the next header at 26.
    for (size_t offset = kRiffHeaderSize; !hasFormat || !hasData;) {
        std::array<uint8_t, kChunkHeaderSize> header;
        const size_t body = offset + header.size();
        if (body > imageSize || !read(offset, header)) return std::nullopt;
        const size_t size = LoadLittleEndian<uint32_t>(header, kTagSize);
        // Subtracting cannot wrap, since `body` was checked just above, whereas `body + size`
        // could where `size_t` has 32 bits.
        if (size > imageSize - body) return std::nullopt;

        if (HasTag(header.data(), "fmt ")) {
            const std::optional<WaveFormat> format = ReadFormat(read, body, size);
            if (!format) return std::nullopt;
            layout.format = *format;
            hasFormat = true;
        } else if (HasTag(header.data(), "data")) {
            layout.dataOffset = body;
            layout.dataSize = size;
            hasData = true;
        }
        // Chunks start at even offsets; the pad byte is not counted in the size.
        offset = body + size + size % 2;
    }
    return layout;
}

std::optional<WaveLayout> ParseWave(std::span<const uint8_t> image) {
    // Needs no bounds check of its own, because the walk asks only for ranges that it has checked
    // against the image's size.
    return ParseWave(image.size(), [image](size_t offset, std::span<uint8_t> bytes) {
        std::copy_n(&image[offset], bytes.size(), bytes.begin());
        return true;
    });
}

}  // namespace platform
