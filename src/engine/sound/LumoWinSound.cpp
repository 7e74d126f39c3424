/*
 * Turns a stored RIFF WAVE file into a sound's buffer contents and back. Reading takes the whole
 * file from the stream as one image, parses it, uploads the sample part and keeps the image, which
 * writing later puts out unchanged.
 */
#include "engine/sound/LumoWinSound.h"

#include "engine/core/LumoError.h"
#include "engine/core/LumoFourCC.h"
#include "engine/sound/LumoSoundBuffer.h"
#include "engine/stream/LumoStream.h"

namespace {

/// Reads a RIFF WAVE file, which says itself how long it is.
std::vector<uint8_t> ReadImage(LumoStream& stream) {
    constexpr int kHeaderSize = 12;
    constexpr uint64_t kUncountedBytes = 8;
    stream.Require(kHeaderSize);
    if (stream.ReadULong() != LumoFourCC("RIFF")) throw LumoError(LumoErrorCode::BadFormat);
    // RIFF stores its size with the low byte first, hence the swap.
    const uint32_t riffSize = __builtin_bswap32(stream.ReadULong());
    if (stream.ReadULong() != LumoFourCC("WAVE")) throw LumoError(LumoErrorCode::BadFormat);
    stream.Seek(-kHeaderSize, LumoSeek::Current);
    // The size leaves out the first 8 bytes: 36 means a file of 44. The 64-bit constant keeps the
    // sum from wrapping.
    return stream.ReadBytes(riffSize + kUncountedBytes);
}

}  // namespace

float LumoWinSound::ReadWave(LumoStream& stream, LumoSoundBuffer& buffer) {
    std::vector<uint8_t> image = ReadImage(stream);
    const std::optional<platform::WaveLayout> layout = platform::ParseWave(image);
    if (!layout) throw LumoError(LumoErrorCode::BadFormat);

    const platform::WaveFormat& format = layout->format;
    // The span views the local image, so the upload comes before the image is moved away.
    buffer.Upload(&format, std::span(image).subspan(layout->dataOffset, layout->dataSize));
    buffer.SetImage(std::move(image));
    const double bytesPerSecond = static_cast<double>(format.sampleRate) * format.channels * format.bitsPerSample / 8;
    return static_cast<float>(static_cast<double>(layout->dataSize) / bytesPerSecond);
}

void LumoWinSound::WriteWave(LumoStream& stream, const LumoSoundBuffer& buffer) {
    if (!buffer.GetImage().empty()) stream.WriteBytes(buffer.GetImage());
}
