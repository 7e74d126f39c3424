#pragma once

#include <cstdint>
#include <memory>

#include "engine/database/LumoDBObject.h"

class LumoSoundBuffer;

/// A sound of the engine: a 'Wave' chunk, whose body is a whole RIFF WAVE file. The sound manager that is current when
/// it is made decides which channels can play it.
class LumoSound : public LumoDBObject {
public:
    static constexpr uint32_t kChunkType = LumoFourCC("Wave");

    /// The database's factory.
    static std::unique_ptr<LumoDBObject> Create();

    LumoSound();
    ~LumoSound() override;

    uint32_t GetMemorySize() const override;
    /// A sound that cannot be read is left without samples.
    void Read(LumoStream& stream) override;
    void Write(LumoStream& stream) override;

    void FreeSamples();

    /// In seconds; 0 without samples.
    float GetDuration() const { return duration_; }
    const LumoSoundBuffer& GetPlatformBuffer() const { return *buffer_; }

private:
    static std::unique_ptr<LumoSoundBuffer> CreatePlatformBuffer();

    const std::unique_ptr<LumoSoundBuffer> buffer_;
    float duration_ = 0;
};
