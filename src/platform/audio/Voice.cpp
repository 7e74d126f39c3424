#include "platform/audio/Voice.h"

#include <algorithm>
#include <vector>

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
    std::erase(mixer_->voices_, this);
}

Voice::Status Voice::GetStatus() const {
    const auto lock = mixer_->Lock();
    return status_;
}

void Voice::Play() {
    const auto lock = mixer_->Lock();
    status_ = Status::Playing;
    WrapAround();
}

void Voice::Pause() {
    const auto lock = mixer_->Lock();
    if (status_ == Status::Playing) status_ = Status::Paused;
}

void Voice::Stop() {
    const auto lock = mixer_->Lock();
    Finish();
}

int Voice::LoopCount() const {
    const auto lock = mixer_->Lock();
    return loopCount_;
}

void Voice::SetLoopCount(int count) {
    const auto lock = mixer_->Lock();
    loopCount_ = count < 0 ? 1 : count;
}

uint64_t Voice::Position() const {
    const auto lock = mixer_->Lock();
    return frame_;
}

void Voice::SetPosition(uint64_t frame) {
    const auto lock = mixer_->Lock();
    frame_ = std::min(frame, frameCount_);
    phase_ = 0;
    if (status_ == Status::Playing) WrapAround();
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

void Voice::AddTo(std::span<Sum> sums, uint32_t outputRate, float masterGain) {
    const float gain = level_ == Level::UnderMasterVolume ? masterGain : 1;
    for (Sum& sum : sums) {
        if (status_ != Status::Playing) return;
        const StereoFrame from = source_->Frame(frame_);
        const StereoFrame to = phase_ == 0 ? from : source_->Frame(FollowingFrame());
        const float fraction = static_cast<float>(phase_) / static_cast<float>(outputRate);
        sum.left += Between(from.left, to.left, fraction) * leftGain_ * gain;
        sum.right += Between(from.right, to.right, fraction) * rightGain_ * gain;
        Advance(1, outputRate);
    }
}

void Voice::Advance(uint64_t outputFrames, uint32_t outputRate) {
    if (status_ != Status::Playing) return;
    // Whole seconds apart, so that no product overflows.
    const uint64_t rest = outputFrames % outputRate * frequency_ + phase_;
    frame_ += outputFrames / outputRate * frequency_ + rest / outputRate;
    phase_ = static_cast<uint32_t>(rest % outputRate);
    WrapAround();
}

uint64_t Voice::FollowingFrame() const {
    if (frame_ + 1 < frameCount_) return frame_ + 1;
    return loopCount_ == 1 ? frame_ : 0;
}

void Voice::WrapAround() {
    if (frame_ < frameCount_) return;
    if (frameCount_ == 0) return Finish();
    if (loopCount_ != kLoopForever) {
        const uint64_t plays = frame_ / frameCount_;
        if (plays >= static_cast<uint64_t>(loopCount_)) return Finish();
        loopCount_ -= static_cast<int>(plays);
    }
    frame_ %= frameCount_;
}

void Voice::Finish() {
    status_ = Status::Done;
    loopCount_ = 1;
    frame_ = 0;
    phase_ = 0;
}

}  // namespace platform
