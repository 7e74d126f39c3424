/*
 * Plays WAVE images through two voices that all players share: the present one and one linked to
 * follow it. When the first runs out, the second starts by itself and plays on from the `next`
 * slot until `MoveOn` shifts it into the `voice` slot.
 */
#include "platform/audio/WavePlayer.h"

#include <optional>
#include <utility>

#include "platform/audio/MemorySource.h"
#include "platform/system/ProcessWide.h"

namespace platform {

/// The sound that plays, or played last, and the one readied to follow it.
struct WavePlayerPlace {
    std::unique_ptr<Voice> voice;
    std::unique_ptr<Voice> next;
};

namespace {

/// Players share it, so it outlasts them in any order of teardown.
struct SharedPlace {
    const std::shared_ptr<WavePlayerPlace> place = std::make_shared<WavePlayerPlace>();
};

constinit ProcessWide<SharedPlace> shared;

std::unique_ptr<Voice> VoiceOf(std::span<const uint8_t> image, bool loop) {
    const std::optional<WaveLayout> layout = ParseWave(image);
    if (!layout || !layout->format.IsPlayable()) return nullptr;
    // The range lies within the image, as `ParseWave` has checked it.
    const auto samples = image.subspan(layout->dataOffset, layout->dataSize);
    auto voice = std::make_unique<Voice>(std::make_shared<MemorySource>(layout->format, samples), Voice::Level::Own);
    voice->SetLoopCount(loop ? kLoopForever : 1);
    return voice;
}

}  // namespace

WavePlayer::WavePlayer() : place_(shared->place) {}

bool WavePlayer::Play(std::span<const uint8_t> image, Options options) {
    if (options.noStop && IsPlaying()) return false;
    // Built before the present voices are touched, so that an image that cannot be played leaves
    // them as they are.
    std::unique_ptr<Voice> voice = VoiceOf(image, options.loop);
    if (!voice) return false;
    // This may be more than a readied sound: one that took over without a `MoveOn` is still
    // playing here.
    place_->next.reset();
    place_->voice = std::move(voice);
    place_->voice->Play();
    return true;
}

bool WavePlayer::PlayNext(std::span<const uint8_t> image, bool loop, std::weak_ptr<void> keeper) {
    // After a takeover the first voice is done, so this fails until `MoveOn` has been called, even
    // though `IsPlaying` answers true.
    if (!place_->voice || place_->voice->GetStatus() != Voice::Status::Playing) return false;
    std::unique_ptr<Voice> next = VoiceOf(image, loop);
    if (!next) return false;
    next->Follow(*place_->voice, std::move(keeper));
    place_->next = std::move(next);
    return true;
}

bool WavePlayer::MoveOn() {
    if (!place_->next || !place_->next->TookOver()) return false;
    // Destroys the voice that ran out and empties `next`, so a second call answers false.
    place_->voice = std::move(place_->next);
    return true;
}

bool WavePlayer::IsPlaying() const {
    for (const std::unique_ptr<Voice>* voice : {&place_->voice, &place_->next})
        if (*voice && (*voice)->GetStatus() == Voice::Status::Playing) return true;
    return false;
}

void WavePlayer::Purge() {
    place_->next.reset();
    place_->voice.reset();
}

}  // namespace platform
