#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "platform/audio/Ramp.h"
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
/// makes the stream jump: a new master volume or voice gain is reached by equal steps over `kRampMilliseconds`; a voice
/// that is cut short or moved fades out over that time, and one that starts anywhere but at its start, or moves, fades
/// in over it. A new frequency alone is heard from the next frame on, since the wave goes on from where it is, only
/// faster or slower.
///
/// A host device pulls that stream on a thread of its own. Without one the mixer follows the platform clock: whenever
/// it is touched, it first plays the time that has passed. Either way sound goes on while nobody calls it. The mixer,
/// its voices and a movie's sound track allocate and free nothing while the mixer is held, except for a recording.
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

    void OpenDevice();
    void FollowClock();
    void Mix(std::span<StereoFrame> output);
    uint32_t RampFrames() const { return outputRate_ * kRampMilliseconds / 1000; }
    /// Has the voice that took over from `voice` play next in the present stretch.
    void TurnToNext(std::list<Voice*>::iterator voice, Voice& next);
    /// Keeps the storage of the fade-outs that are over for the next cuts.
    void RetireFadeOuts();

    std::mutex mutex_;
    std::list<Voice*> voices_;
    /// Each is still to be heard.
    Voice::FadeOuts fadeOuts_;
    Voice::FadeOuts spareFadeOuts_;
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
