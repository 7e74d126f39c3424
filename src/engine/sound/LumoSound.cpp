/*
 * Loads and saves a sound's wave data through a buffer of the kind that the current manager plays,
 * or a plain one when there is no manager. The kind is chosen at construction.
 */
#include "engine/sound/LumoSound.h"

#include "engine/sound/LumoSoundBuffer.h"
#include "engine/sound/LumoSoundManager.h"
#include "engine/sound/LumoWinSound.h"

namespace {

constexpr uint32_t kMemorySizeWithoutImage = 72;

}  // namespace

std::unique_ptr<LumoDBObject> LumoSound::Create() { return std::make_unique<LumoSound>(); }

LumoSound::LumoSound() : buffer_(CreatePlatformBuffer()) {}

// Called here because in the base's destructor the buffer is gone and virtual calls no longer
// reach this class.
LumoSound::~LumoSound() { SaveOnDestruction(); }

std::unique_ptr<LumoSoundBuffer> LumoSound::CreatePlatformBuffer() {
    const LumoSoundManager* manager = LumoSoundManager::Get();
    return manager ? manager->CreateSoundBuffer() : std::make_unique<LumoSoundBuffer>();
}

uint32_t LumoSound::GetMemorySize() const {
    return kMemorySizeWithoutImage + static_cast<uint32_t>(buffer_->GetImage().size());
}

void LumoSound::Read(LumoStream& stream) {
    // Freed first, so a read that throws leaves no old samples behind.
    FreeSamples();
    LumoDBObject::Read(stream);
    duration_ = LumoWinSound::ReadWave(stream, *buffer_);
}

void LumoSound::Write(LumoStream& stream) {
    LumoDBObject::Write(stream);
    LumoWinSound::WriteWave(stream, *buffer_);
}

void LumoSound::FreeSamples() {
    buffer_->SetImage({});
    buffer_->Upload(nullptr, {});
    duration_ = 0;
}
