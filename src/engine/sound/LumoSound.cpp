#include "engine/sound/LumoSound.h"

#include "engine/core/LumoError.h"
#include "engine/sound/LumoSoundBuffer.h"
#include "engine/sound/LumoSoundManager.h"
#include "engine/stream/LumoStream.h"

namespace {

constexpr uint32_t kMemorySizeWithoutImage = 72;

/// Reads a RIFF WAVE file, which says itself how long it is.
std::vector<uint8_t> ReadImage(LumoStream& stream) {
    constexpr int kHeaderSize = 12;
    constexpr uint64_t kUncountedBytes = 8;
    stream.Require(kHeaderSize);
    if (stream.ReadULong() != LumoFourCC("RIFF")) throw LumoError(LumoErrorCode::BadFormat);
    const uint32_t riffSize = __builtin_bswap32(stream.ReadULong());
    if (stream.ReadULong() != LumoFourCC("WAVE")) throw LumoError(LumoErrorCode::BadFormat);
    stream.Seek(-kHeaderSize, LumoSeek::Current);
    return stream.ReadBytes(riffSize + kUncountedBytes);
}

}  // namespace

std::unique_ptr<LumoDBObject> LumoSound::Create() { return std::make_unique<LumoSound>(); }

LumoSound::LumoSound() : buffer_(CreatePlatformBuffer()) {}

LumoSound::~LumoSound() { SaveOnDestruction(); }

std::unique_ptr<LumoSoundBuffer> LumoSound::CreatePlatformBuffer() {
    const LumoSoundManager* manager = LumoSoundManager::Get();
    return manager ? manager->CreateSoundBuffer() : std::make_unique<LumoSoundBuffer>();
}

uint32_t LumoSound::GetMemorySize() const {
    return kMemorySizeWithoutImage + static_cast<uint32_t>(buffer_->GetImage().size());
}

void LumoSound::Read(LumoStream& stream) {
    FreeSamples();
    LumoDBObject::Read(stream);
    ReadWave(stream);
}

void LumoSound::Write(LumoStream& stream) {
    LumoDBObject::Write(stream);
    if (!buffer_->GetImage().empty()) stream.WriteBytes(buffer_->GetImage());
}

void LumoSound::FreeSamples() {
    buffer_->SetImage({});
    buffer_->Upload(nullptr, {});
    duration_ = 0;
}

void LumoSound::ReadWave(LumoStream& stream) {
    std::vector<uint8_t> image = ReadImage(stream);
    const std::optional<platform::WaveLayout> layout = platform::ParseWave(image);
    if (!layout) throw LumoError(LumoErrorCode::BadFormat);

    const platform::WaveFormat& format = layout->format;
    buffer_->Upload(&format, std::span(image).subspan(layout->dataOffset, layout->dataSize));
    buffer_->SetImage(std::move(image));
    const double bytesPerSecond = static_cast<double>(format.sampleRate) * format.channels * format.bitsPerSample / 8;
    duration_ = static_cast<float>(static_cast<double>(layout->dataSize) / bytesPerSecond);
}
