/*
 * Adds up all voices and fade-outs into one stereo stream. With a device open, its thread calls
 * Mix; without one, taking the lock first moves the voices on by the time that has passed, so
 * sounds progress and end even when nobody hears them. Both ways share the voices, the fade-outs
 * and the master gain, which the mutex guards. Mixing goes in blocks, in which a voice that ends
 * can hand over to its follower.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/audio/HostSoundDevice.h"
#include "platform/audio/SoundError.h"
#include "platform/audio/Voice.h"
#include "platform/system/Clock.h"
#include "platform/system/ProcessWide.h"

namespace platform {
namespace {

constexpr uint32_t kMinOutputRate = 4000;
constexpr uint32_t kMaxOutputRate = 192000;
constexpr size_t kBlockFrames = 256;

struct SharedMixer {
    const std::shared_ptr<Mixer> mixer = std::make_shared<Mixer>();
};

constinit ProcessWide<SharedMixer> shared;

// The clamp comes before the conversion, so a sum of 40000 becomes 32767 instead of wrapping to a
// negative value.
int16_t Saturate(float sum) { return static_cast<int16_t>(std::lrint(std::clamp<float>(sum, INT16_MIN, INT16_MAX))); }

}  // namespace

void UseHostSoundDevice() { Mixer::Get()->OpenDevice(); }

std::error_code SetOutputFormat(const WaveFormat& format) {
    // The rate is touched only if the format is playable.
    if (!format.IsPlayable() || !Mixer::Get()->SetOutputRate(format.sampleRate)) return SoundError::UnsupportedFormat;
    return {};
}

const std::shared_ptr<Mixer>& Mixer::Get() { return shared->mixer; }

Mixer::Mixer() : playedUntil_(Ticks()) {}

Mixer::~Mixer() = default;

uint32_t Mixer::OutputRate() {
    const auto lock = Lock();
    return outputRate_;
}

bool Mixer::SetOutputRate(uint32_t rate) {
    if (rate < kMinOutputRate || rate > kMaxOutputRate) return false;
    {
        const auto lock = Lock();
        if (rate == outputRate_) return true;
        for (Voice* voice : voices_)
            voice->place_.phase = static_cast<uint32_t>(uint64_t{voice->place_.phase} * rate / outputRate_);
        outputRate_ = rate;
    }
    // The lock is released by now, because OpenDevice takes it again through OutputRate and the
    // mutex is not recursive.
    if (device_) OpenDevice();
    return true;
}

int Mixer::MasterVolume() {
    const auto lock = Lock();
    return masterVolume_;
}

void Mixer::SetMasterVolume(int volume) {
    const auto lock = Lock();
    masterVolume_ = std::clamp(volume, 0, kMaxVolume);
    masterGain_.Towards(static_cast<float>(masterVolume_) / kMaxVolume, RampFrames());
}

void Mixer::StartRecording() {
    const auto lock = Lock();
    recording_.emplace();
}

std::vector<StereoFrame> Mixer::TakeRecording() {
    const auto lock = Lock();
    // An empty recording stays in place, so recording goes on and the next call gives only what
    // came after this one.
    return recording_ ? std::exchange(*recording_, {}) : std::vector<StereoFrame>();
}

std::unique_lock<std::mutex> Mixer::Lock() {
    std::unique_lock lock(mutex_);
    if (!device_) FollowClock();
    return lock;
}

void Mixer::OpenDevice() {
    const uint32_t rate = OutputRate();
    // Closing waits for the device's thread, so the lock must not be held here.
    device_.reset();
    device_ = HostSoundDevice::Open(rate, [this](std::span<StereoFrame> output) {
        const std::lock_guard lock(mutex_);
        Mix(output);
    });
    // If no device could be opened, the clock takes over from this moment, and the time that the
    // old device played is not counted again.
    playedUntil_ = Ticks();
}

void Mixer::FollowClock() {
    const uint32_t elapsed = TicksSince(playedUntil_);
    // Adding what was measured, rather than reading the clock again, loses no time in between.
    playedUntil_ += elapsed;
    // The remainder is carried over so that short steps do not drift. At 22050, 16 ms make 352800
    // thousandths: 352 frames now and 800 thousandths kept for the next call.
    const uint64_t thousandths = uint64_t{elapsed} * outputRate_ + frameThousandths_;
    frameThousandths_ = thousandths % 1000;
    uint64_t frames = thousandths / 1000;

    if (!recording_) {
        // Nobody listens, so only the time counts.
        for (auto voice = voices_.begin(); voice != voices_.end(); ++voice)
            if (Voice* next = (*voice)->Advance(frames, outputRate_)) TurnToNext(voice, *next);
        // The minimum keeps `played` from passing `length`, which would make the subtraction wrap
        // the next time.
        for (Voice::FadeOut& fadeOut : fadeOuts_)
            fadeOut.played += std::min<uint64_t>(frames, fadeOut.length - fadeOut.played);
        RetireFadeOuts();
        masterGain_.Take(frames);
        return;
    }
    std::array<StereoFrame, kBlockFrames> block;
    while (frames > 0) {
        const size_t count = std::min<uint64_t>(frames, block.size());
        Mix({block.data(), count});
        frames -= count;
    }
}

// The caller holds the lock. An output of 600 frames is mixed as 256, 256 and 88.
void Mixer::Mix(std::span<StereoFrame> output) {
    for (size_t done = 0; done < output.size(); done += kBlockFrames) {
        const size_t count = std::min(kBlockFrames, output.size() - done);
        std::array<float, kBlockFrames> masterGains;
        for (size_t i = 0; i < count; ++i) {
            // The gain moves once a frame, before any voice is added, so that all voices in the
            // block share the same ramp.
            masterGain_.Take(1);
            masterGains[i] = masterGain_.Gain();
        }
        std::array<Voice::Sum, kBlockFrames> sums;
        for (auto voice = voices_.begin(); voice != voices_.end(); ++voice)
            if (Voice* next = (*voice)->AddTo({sums.data(), count}, {masterGains.data(), count}, outputRate_))
                TurnToNext(voice, *next);
        for (Voice::FadeOut& fadeOut : fadeOuts_) {
            const bool follows = fadeOut.level == Voice::Level::UnderMasterVolume;
            for (size_t i = 0; i < count && !fadeOut.IsOver(); ++i) {
                const Voice::Sum& frame = fadeOut.frames[fadeOut.played++];
                // A fade-out that is not under the master volume is added as it is.
                const float gain = follows ? masterGains[i] : 1;
                sums[i].left += frame.left * gain;
                sums[i].right += frame.right * gain;
            }
        }
        RetireFadeOuts();
        // Limiting waits until everything is added, since loud voices may partly cancel each
        // other.
        for (size_t i = 0; i < count; ++i) output[done + i] = {Saturate(sums[i].left), Saturate(sums[i].right)};
    }
    if (recording_) recording_->insert(recording_->end(), output.begin(), output.end());
}

void Mixer::TurnToNext(std::list<Voice*>::iterator voice, Voice& next) {
    // Wherever the follower stood, it has not played this stretch yet: it comes right after the voice that it follows.
    voices_.splice(std::next(voice), voices_, next.listed_);
}

void Mixer::RetireFadeOuts() {
    for (auto fadeOut = fadeOuts_.begin(); fadeOut != fadeOuts_.end();) {
        // Taken before the splice, after which the iterator belongs to the spare list. Splicing
        // moves the node without allocating or freeing memory.
        const auto next = std::next(fadeOut);
        if (fadeOut->IsOver()) spareFadeOuts_.splice(spareFadeOuts_.end(), fadeOuts_, fadeOut);
        fadeOut = next;
    }
}

}  // namespace platform
