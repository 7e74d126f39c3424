#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/audio/SampleSource.h"

namespace platform {

/// The host's default sound output, which pulls frames on its own thread for as long as this object lives.
class HostSoundDevice {
public:
    using Pull = std::function<void(std::span<StereoFrame>)>;

    /// Gives none when the host has no output. The host converts from `rate` to whatever its hardware plays.
    static std::unique_ptr<HostSoundDevice> Open(uint32_t rate, Pull pull);
    ~HostSoundDevice();
    HostSoundDevice(const HostSoundDevice&) = delete;
    HostSoundDevice& operator=(const HostSoundDevice&) = delete;

private:
    explicit HostSoundDevice(Pull pull) : pull_(std::move(pull)) {}

    const Pull pull_;
    uint32_t id_ = 0;
};

}  // namespace platform
