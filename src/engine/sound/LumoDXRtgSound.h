#pragma once

#include <memory>

#include "engine/sound/LumoSoundBuffer.h"
#include "platform/audio/SoundBuffer.h"

class LumoSound;

/// Keeps a sound's samples in a static buffer, of which the channels play duplicates.
class LumoDXRtgSound final : public LumoSoundBuffer {
public:
    /// The attachment of a sound whose samples are in a static buffer; else none.
    static const LumoDXRtgSound* Of(const LumoSound& sound);

    /// Throws OsError for a format that cannot be played.
    void Upload(const platform::WaveFormat* format, std::span<const uint8_t> samples) override;
    void Release() { staticBuffer_.reset(); }

    const platform::SoundBuffer& GetStaticBuffer() const { return *staticBuffer_; }
    const platform::WaveFormat& GetFormat() const { return format_; }

private:
    std::unique_ptr<platform::SoundBuffer> staticBuffer_;
    platform::WaveFormat format_;
};
