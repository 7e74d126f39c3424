#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "platform/audio/Sound.h"
#include "platform/audio/Wave.h"

namespace platform {

class File;

/// The mixer as a game uses it: samples and streams with volume, pan and loop count, under one master volume that the
/// sound of movies follows too.
class SoundDriver {
public:
    /// Starts a driver on which `voiceCount` sounds can play at once, at full master volume. The mix runs at the rate
    /// of `output`. Gives none, and the reason, for a format that cannot be played; a host without a sound device is no
    /// failure.
    static std::unique_ptr<SoundDriver> Start(const WaveFormat& output, int voiceCount, std::error_code& error);
    ~SoundDriver();

    /// 0 to `kMaxVolume`, linear; other values are clamped.
    int MasterVolume() const;
    void SetMasterVolume(int volume);

    /// Makes a sound from a copy of the samples of a PCM WAVE image, or gives none.
    std::unique_ptr<Sound> LoadSample(std::span<const uint8_t> image);
    /// Makes a sound of the PCM WAVE image that takes up `size` bytes of `file` from its present position, or gives
    /// none. The file is read piece by piece as the sound plays, through a handle of its own.
    std::unique_ptr<Sound> OpenStream(const File& file, uint32_t size);

    /// Why the last load, open or play went wrong; no error if it did not.
    std::error_code LastError() const { return lastError_; }

private:
    friend class Sound;

    explicit SoundDriver(int voiceCount);
    bool CheckPlayable(const std::optional<WaveLayout>& layout);
    std::error_code CheckVoiceIsFreeFor(const Sound& sound);

    const std::shared_ptr<Mixer> mixer_;
    const int voiceCount_;
    std::vector<const Sound*> sounds_;
    std::error_code lastError_;
};

}  // namespace platform
