#pragma once

#include "engine/sound/LumoSoundManager.h"

/// The manager over static sound buffers: any number of channels, each with its volume and frequency.
class LumoDXSoundManager final : public LumoSoundManager {
public:
    /// The output belongs to the main window: throws CantBuild when there is none.
    LumoDXSoundManager();

    uint16_t GetCapabilities() const override { return kMixing | kVolume | kFrequency; }
    /// Ignores a sound without a static buffer. Throws OsError for a rate that no output has.
    void SetPrimaryFormat(const LumoSound& sound) override;
    uint32_t GetMaxChannels() const override { return kNoChannelLimit; }
    std::unique_ptr<LumoSoundBuffer> CreateSoundBuffer() const override;

private:
    std::unique_ptr<LumoSoundChannel> CreateChannel() const override;
};
