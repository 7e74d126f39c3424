#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "platform/audio/SampleSource.h"
#include "platform/audio/Voice.h"

namespace platform {

class HostSoundDevice;

/// The top of the volume and pan scales.
inline constexpr int kMaxVolume = 127;

/// Sends the mix to the host's sound device from now on. A host that has none changes nothing.
void UseHostSoundDevice();

/// Makes the mix run at the rate of `format`, so that sounds of that format are played as they are.
std::error_code SetOutputFormat(const WaveFormat& format);

/// Sums all playing voices into one stream of 16-bit stereo frames, which saturates. Nothing that the mixer is told
/// changes the stream in one step: a new master volume is reached by equal steps over `kRampMilliseconds`, and so is
/// the silence of a voice that is cut short.
///
/// A host device pulls that stream on a thread of its own. Without one the mixer follows the platform clock: whenever
/// it is touched, it first plays the time that has passed. Either way sound goes on while nobody calls it.
class Mixer {
public:
    static constexpr uint32_t kDefaultRate = 22050;
    /// Long enough to spread even a full-scale step over a hundred frames at the default rate, so that it is heard as a
    /// soft edge and not as a click; short enough to be heard as at once, well within one step of a fade.
    static constexpr uint32_t kRampMilliseconds = 5;

    /// The process-wide mixer. Voices share it, so it outlasts them in any order of teardown.
    static const std::shared_ptr<Mixer>& Get();

    Mixer();
    ~Mixer();

    uint32_t OutputRate();
    /// Playing voices keep their place and pitch. False for a rate that no device plays.
    bool SetOutputRate(uint32_t rate);

    /// 0 to `kMaxVolume`, linear. It scales the voices that ask for it. The volume is the one that was set last, also
    /// while the mix is still on its way to it.
    int MasterVolume();
    void SetMasterVolume(int volume);

    /// Keeps the mix from now on, for `TakeRecording`.
    void StartRecording();
    /// What was heard since the recording was started or last taken.
    std::vector<StereoFrame> TakeRecording();

    /// Brings the mix up to the present and holds it there, so that a voice or a source can be read or changed.
    [[nodiscard]] std::unique_lock<std::mutex> Lock();

private:
    friend class Voice;
    friend void UseHostSoundDevice();

    /// The master gain from `from` to `to`, by equal steps, the last of which is taken `length` frames after the start.
    struct Ramp {
        float from = 1;
        float to = 1;
        uint32_t length = 1;
        uint32_t taken = 1;

        float Gain() const {
            return to - (to - from) * static_cast<float>(length - taken) / static_cast<float>(length);
        }
        void Take(uint64_t steps) { taken = static_cast<uint32_t>(std::min<uint64_t>(length, taken + steps)); }
    };

    void OpenDevice();
    void FollowClock();
    void Mix(std::span<StereoFrame> output);
    uint32_t RampFrames() const { return outputRate_ * kRampMilliseconds / 1000; }
    void AddFadeOut(Voice::FadeOut fadeOut);

    std::mutex mutex_;
    std::vector<Voice*> voices_;
    /// Some are over; they are let go where memory may be freed, which is not the device's thread.
    std::vector<Voice::FadeOut> fadeOuts_;
    uint32_t outputRate_ = kDefaultRate;
    int masterVolume_ = kMaxVolume;
    Ramp masterGain_;
    std::optional<std::vector<StereoFrame>> recording_;

    /// The tick up to which the mix has been played, and the thousandths of a frame left over from it.
    uint32_t playedUntil_;
    uint32_t frameThousandths_ = 0;

    /// Last, so that its thread ends before anything that it reads.
    std::unique_ptr<HostSoundDevice> device_;
};

}  // namespace platform
