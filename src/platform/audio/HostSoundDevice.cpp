/*
 * Connects a pull function to SDL's audio callback. The object goes to SDL as a raw pointer, so it
 * lives on the heap at a fixed address and closes the device before it dies.
 */
#include "platform/audio/HostSoundDevice.h"

#include <SDL.h>

#include <bit>

namespace platform {
namespace {

/// Short enough to follow a fade, long enough to survive a busy machine.
constexpr uint32_t kPullsPerSecond = 50;

}  // namespace

std::unique_ptr<HostSoundDevice> HostSoundDevice::Open(uint32_t rate, Pull pull) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    // From here on the destructor balances the start of the subsystem, even when opening the
    // device fails below.
    std::unique_ptr<HostSoundDevice> device(new HostSoundDevice(std::move(pull)));

    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(rate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    // A rate of 44100 gives 882, rounded up to 1024 frames a pull.
    wanted.samples = static_cast<Uint16>(std::bit_ceil(rate / kPullsPerSecond));
    wanted.userdata = device.get();
    wanted.callback = [](void* self, Uint8* bytes, int size) {
        static_cast<HostSoundDevice*>(self)->pull_(
            {reinterpret_cast<StereoFrame*>(bytes), static_cast<size_t>(size) / sizeof(StereoFrame)});
    };
    device->id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device->id_ == 0) return nullptr;
    // SDL opens a device paused, so without this nothing is pulled.
    SDL_PauseAudioDevice(device->id_, 0);
    return device;
}

HostSoundDevice::~HostSoundDevice() {
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform
