#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/LumoRetarget.h"
#include "platform/audio/Wave.h"

/// What a sound keeps for the host. The generic manager needs only the WAVE image, which it plays whole.
class LumoSoundBuffer : public LumoRetarget {
public:
    LumoSoundBuffer() : LumoRetarget(LumoRetargetType::SoundBuffer) {}

    /// Empty when there is none.
    std::span<const uint8_t> GetImage() const { return image_; }
    void SetImage(std::vector<uint8_t> image) { image_ = std::move(image); }

    /// Hands the host the samples to keep, in place of those before; without a format, none.
    virtual void Upload(const platform::WaveFormat* /*format*/, std::span<const uint8_t> /*samples*/) {}

private:
    std::vector<uint8_t> image_;
};
