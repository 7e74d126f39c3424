#include "platform/audio/Voice.h"

#include <algorithm>

#include "platform/audio/Mixer.h"

namespace platform {
namespace {

float Between(float from, float to, float fraction) { return from + (to - from) * fraction; }

}  // namespace

Voice::Voice(std::shared_ptr<SampleSource> source, Level level)
    : mixer_(Mixer::Get()),
      source_(std::move(source)),
      frameCount_(source_->FrameCount()),
      level_(level),
      frequency_(source_->SampleRate()) {
    const auto lock = mixer_->Lock();
    mixer_->voices_.push_back(this);
}

Voice::~Voice() {
    const auto lock = mixer_->Lock();
    CutShort();
    std::erase(mixer_->voices_, this);
}

Voice::Status Voice::GetStatus() const {
    const auto lock = mixer_->Lock();
    return status_;
}

void Voice::Play() {
    const auto lock = mixer_->Lock();
    if (status_ != Status::Playing) isHeard_ = false;
    status_ = Status::Playing;
    if (!WrapAround(place_)) Finish();
}

void Voice::Pause() {
    const auto lock = mixer_->Lock();
    CutShort();
    if (status_ == Status::Playing) status_ = Status::Paused;
}

void Voice::Stop() {
    const auto lock = mixer_->Lock();
    CutShort();
    Finish();
}

int Voice::LoopCount() const {
    const auto lock = mixer_->Lock();
    return place_.loopCount;
}

void Voice::SetLoopCount(int count) {
    const auto lock = mixer_->Lock();
    place_.loopCount = count < 0 ? 1 : count;
}

uint64_t Voice::Position() const {
    const auto lock = mixer_->Lock();
    return place_.frame;
}

std::optional<uint64_t> Voice::FramesLeft() const {
    const auto lock = mixer_->Lock();
    if (status_ != Status::Playing || place_.loopCount == kLoopForever) return std::nullopt;
    return uint64_t(place_.loopCount - 1) * frameCount_ + (frameCount_ - std::min(place_.frame, frameCount_));
}

void Voice::SetPosition(uint64_t frame) {
    const auto lock = mixer_->Lock();
    place_.frame = std::min(frame, frameCount_);
    place_.phase = 0;
    if (status_ == Status::Playing && !WrapAround(place_)) Finish();
}

void Voice::SetFrequency(uint32_t frequency) {
    const auto lock = mixer_->Lock();
    frequency_ = frequency;
}

void Voice::SetGain(float left, float right) {
    const auto lock = mixer_->Lock();
    leftGain_ = left;
    rightGain_ = right;
}

void Voice::AddTo(std::span<Sum> sums, std::span<const float> masterGains, uint32_t outputRate) {
    if (status_ != Status::Playing) return;
    isHeard_ = true;
    const bool follows = level_ == Level::UnderMasterVolume;
    if (!Render(place_, sums, outputRate, [&](size_t i) { return follows ? masterGains[i] : 1.0F; })) Finish();
}

void Voice::Advance(uint64_t outputFrames, uint32_t outputRate) {
    if (status_ != Status::Playing || outputFrames == 0) return;
    isHeard_ = true;
    if (!Move(place_, outputFrames, outputRate)) Finish();
}

template <class GainAt>
bool Voice::Render(Place& place, std::span<Sum> sums, uint32_t outputRate, GainAt gainAt) const {
    for (size_t i = 0; i < sums.size(); ++i) {
        const StereoFrame from = source_->Frame(place.frame);
        const StereoFrame to = place.phase == 0 ? from : source_->Frame(FollowingFrame(place));
        const float fraction = static_cast<float>(place.phase) / static_cast<float>(outputRate);
        const float gain = gainAt(i);
        sums[i].left += Between(from.left, to.left, fraction) * leftGain_ * gain;
        sums[i].right += Between(from.right, to.right, fraction) * rightGain_ * gain;
        if (!Move(place, 1, outputRate)) return false;
    }
    return true;
}

bool Voice::Move(Place& place, uint64_t outputFrames, uint32_t outputRate) const {
    // Whole seconds apart, so that no product overflows.
    const uint64_t rest = outputFrames % outputRate * frequency_ + place.phase;
    place.frame += outputFrames / outputRate * frequency_ + rest / outputRate;
    place.phase = static_cast<uint32_t>(rest % outputRate);
    return WrapAround(place);
}

uint64_t Voice::FollowingFrame(const Place& place) const {
    if (place.frame + 1 < frameCount_) return place.frame + 1;
    return place.loopCount == 1 ? place.frame : 0;
}

bool Voice::WrapAround(Place& place) const {
    if (place.frame < frameCount_) return true;
    if (frameCount_ == 0) return false;
    if (place.loopCount != kLoopForever) {
        const uint64_t plays = place.frame / frameCount_;
        if (plays >= static_cast<uint64_t>(place.loopCount)) return false;
        place.loopCount -= static_cast<int>(plays);
    }
    place.frame %= frameCount_;
    return true;
}

void Voice::CutShort() {
    // Until the voice is heard, the mix does not miss it.
    if (status_ != Status::Playing || !isHeard_) return;
    // The fade falls by the same amount each frame, from the last frame heard at full level to the first silent one,
    // `length` frames later. A sound that would end sooner ends where its data does.
    const uint32_t length = mixer_->RampFrames();
    FadeOut fadeOut{.frames = std::vector<Sum>(length - 1), .level = level_};
    Place place = place_;
    Render(place, fadeOut.frames, mixer_->outputRate_,
           [length](size_t i) { return static_cast<float>(length - 1 - i) / static_cast<float>(length); });
    mixer_->AddFadeOut(std::move(fadeOut));
}

void Voice::Finish() {
    status_ = Status::Done;
    place_ = {};
}

}  // namespace platform
