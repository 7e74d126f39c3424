#include "platform/audio/Voice.h"

#include <algorithm>
#include <cassert>
#include <utility>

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
    {
        const auto lock = mixer_->Lock();
        mixer_->voices_.splice(mixer_->voices_.end(), entry_);
    }
    RenewSpare();
}

Voice::~Voice() {
    const auto lock = mixer_->Lock();
    CutShort();
    Unlink();
    // Back into the voice, to be freed once the mixer is let go.
    entry_.splice(entry_.end(), mixer_->voices_, listed_);
}

Voice::Status Voice::GetStatus() const {
    const auto lock = mixer_->Lock();
    return status_;
}

void Voice::Play() {
    const auto lock = mixer_->Lock();
    tookOver_ = false;
    UnlinkPrevious();
    if (status_ != Status::Playing) Start();
}

void Voice::Pause() {
    {
        const auto lock = mixer_->Lock();
        CutShort();
        if (status_ == Status::Playing) status_ = Status::Paused;
    }
    RenewSpare();
}

void Voice::Stop() {
    {
        const auto lock = mixer_->Lock();
        CutShort();
        Finish();
        Unlink();
        tookOver_ = false;
    }
    RenewSpare();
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
    {
        const auto lock = mixer_->Lock();
        // What was heard fades out while the new place fades in.
        CutShort();
        place_.frame = std::min(frame, frameCount_);
        place_.phase = 0;
        if (status_ == Status::Playing) Start();
    }
    RenewSpare();
}

void Voice::SetFrequency(uint32_t frequency) {
    const auto lock = mixer_->Lock();
    frequency_ = frequency;
}

void Voice::SetGain(float left, float right) {
    const auto lock = mixer_->Lock();
    if (status_ == Status::Playing && isHeard_) {
        gains_.left.Towards(left, mixer_->RampFrames());
        gains_.right.Towards(right, mixer_->RampFrames());
    } else {
        // Nothing is heard yet, so the voice starts as it would have with this gain.
        gains_.left.to = left;
        gains_.right.to = right;
    }
}

void Voice::Follow(Voice& previous, std::optional<std::weak_ptr<void>> keeper) {
    assert(&previous != this);
    const auto lock = mixer_->Lock();
    UnlinkPrevious();
    if (previous.next_) previous.next_->previous_ = nullptr;
    previous.next_ = this;
    previous_ = &previous;
    tookOver_ = false;
    // The keeper that was given before goes with the argument, once the lock is let go.
    keeper_.swap(keeper);
}

void Voice::Unfollow() {
    const auto lock = mixer_->Lock();
    UnlinkPrevious();
}

bool Voice::TookOver() const {
    const auto lock = mixer_->Lock();
    return tookOver_;
}

Voice* Voice::AddTo(std::span<Sum> sums, std::span<const float> masterGains, uint32_t outputRate) {
    const size_t joinsAt = std::exchange(joinsAt_, 0);
    if (status_ != Status::Playing || joinsAt == sums.size()) return nullptr;
    isHeard_ = true;
    const bool follows = level_ == Level::UnderMasterVolume;
    const std::optional<size_t> played = Render(place_, gains_, sums.subspan(joinsAt), outputRate,
                                                [&](size_t i) { return follows ? masterGains[joinsAt + i] : 1.0F; });
    if (!played) return nullptr;
    Finish();
    return HandOver(joinsAt + *played);
}

Voice* Voice::Advance(uint64_t outputFrames, uint32_t outputRate) {
    const uint64_t joinsAt = std::exchange(joinsAt_, 0);
    if (status_ != Status::Playing || outputFrames == joinsAt) return nullptr;
    isHeard_ = true;
    gains_.Take(outputFrames - joinsAt);
    const Place from = place_;
    if (Move(place_, outputFrames - joinsAt, outputRate)) return nullptr;
    Finish();
    return HandOver(joinsAt + OutputFramesLeft(from, outputRate));
}

Voice* Voice::HandOver(uint64_t played) {
    for (Voice* voice = this; voice->next_;) {
        Voice& next = *std::exchange(voice->next_, nullptr);
        next.previous_ = nullptr;
        if (next.status_ == Status::Playing || (next.keeper_ && next.keeper_->expired())) return nullptr;
        next.tookOver_ = true;
        next.Start();
        if (next.status_ == Status::Playing) {
            next.joinsAt_ = played;
            return &next;
        }
        voice = &next;
    }
    return nullptr;
}

template <class GainAt>
std::optional<size_t> Voice::Render(Place& place, Gains& gains, std::span<Sum> sums, uint32_t outputRate,
                                    GainAt gainAt) const {
    // A copy that the source cannot reach, so that it stays in registers across the calls to it.
    Gains ramps = gains;
    bool goesOn = true;
    size_t i = 0;
    for (; i < sums.size() && goesOn; ++i) {
        const StereoFrame from = source_->Frame(place.frame);
        const StereoFrame to = place.phase == 0 ? from : source_->Frame(FollowingFrame(place));
        const float fraction = static_cast<float>(place.phase) / static_cast<float>(outputRate);
        const float gain = gainAt(i);
        float left = ramps.left.to;
        float right = ramps.right.to;
        if (!ramps.IsSteady()) {
            ramps.Take(1);
            left = ramps.left.Gain();
            right = ramps.right.Gain();
        }
        sums[i].left += Between(from.left, to.left, fraction) * left * gain;
        sums[i].right += Between(from.right, to.right, fraction) * right * gain;
        goesOn = Move(place, 1, outputRate);
    }
    gains = ramps;
    return goesOn ? std::nullopt : std::optional(i);
}

bool Voice::Move(Place& place, uint64_t outputFrames, uint32_t outputRate) const {
    // Whole seconds apart, so that no product overflows.
    const uint64_t rest = outputFrames % outputRate * frequency_ + place.phase;
    place.frame += outputFrames / outputRate * frequency_ + rest / outputRate;
    place.phase = static_cast<uint32_t>(rest % outputRate);
    return WrapAround(place);
}

uint64_t Voice::OutputFramesLeft(const Place& place, uint32_t outputRate) const {
    // The source frames to the end, d, are behind once (phase + n * frequency) / rate reaches d: n = ceil((d * rate -
    // phase) / frequency). With d = q * frequency + r that is q * rate + ceil((r * rate - phase) / frequency), in which
    // no product overflows; r * rate falls short of the phase only when r is 0.
    const uint64_t distance = static_cast<uint64_t>(place.loopCount) * frameCount_ - place.frame;
    const uint64_t whole = distance / frequency_ * outputRate;
    const uint64_t rest = distance % frequency_ * outputRate;
    if (rest < place.phase) return whole - (place.phase - rest) / frequency_;
    return whole + (rest - place.phase + frequency_ - 1) / frequency_;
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
    // Until the voice is heard, the mix does not miss it. One whose spare could not be made ends at once.
    if (status_ != Status::Playing || !isHeard_ || spare_.empty()) return;
    // The fade falls by the same amount each frame, from the last frame heard at full level to the first silent one,
    // `length` frames later. A sound that would end sooner ends where its data does. A spare made before the output
    // rate was raised holds a shorter fade.
    FadeOut& fadeOut = spare_.front();
    const uint32_t length = std::min<uint32_t>(mixer_->RampFrames(), fadeOut.frames.size() + 1);
    fadeOut.length = length - 1;
    fadeOut.played = 0;
    fadeOut.level = level_;
    std::fill_n(fadeOut.frames.begin(), fadeOut.length, Sum());
    Place place = place_;
    Gains gains = gains_;
    Render(place, gains, std::span(fadeOut.frames).first(fadeOut.length), mixer_->outputRate_,
           [length](size_t i) { return static_cast<float>(length - 1 - i) / static_cast<float>(length); });
    mixer_->fadeOuts_.splice(mixer_->fadeOuts_.end(), spare_);
    isHeard_ = false;
}

void Voice::RenewSpare() {
    size_t room = 0;
    {
        const auto lock = mixer_->Lock();
        FadeOuts& over = mixer_->spareFadeOuts_;
        if (spare_.empty() && !over.empty()) spare_.splice(spare_.end(), over, over.begin());
        room = mixer_->RampFrames() - 1;
    }
    if (!spare_.empty() && spare_.front().frames.size() >= room) return;
    spare_.clear();
    spare_.emplace_back(room);
}

void Voice::Start() {
    status_ = Status::Playing;
    isHeard_ = false;
    if (!WrapAround(place_)) return Finish();
    const bool atStart = place_.frame == 0 && place_.phase == 0;
    for (Ramp* side : {&gains_.left, &gains_.right})
        *side = atStart ? Ramp::Steady(side->to)
                        : Ramp{.from = 0, .to = side->to, .length = mixer_->RampFrames(), .taken = 0};
}

void Voice::Finish() {
    status_ = Status::Done;
    place_ = {};
}

void Voice::UnlinkPrevious() {
    if (previous_) std::exchange(previous_, nullptr)->next_ = nullptr;
}

void Voice::Unlink() {
    UnlinkPrevious();
    if (next_) std::exchange(next_, nullptr)->previous_ = nullptr;
}

}  // namespace platform
