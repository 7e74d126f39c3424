#include "platform/audio/WavePlayer.h"

#include "platform/audio/MemorySource.h"
#include "platform/system/ProcessWide.h"

namespace platform {
namespace {

/// Players share it, so it outlasts them in any order of teardown.
struct SharedPlace {
    const std::shared_ptr<std::unique_ptr<Voice>> voice = std::make_shared<std::unique_ptr<Voice>>();
};

constinit ProcessWide<SharedPlace> place;

}  // namespace

WavePlayer::WavePlayer() : voice_(place->voice) {}

bool WavePlayer::Play(std::span<const uint8_t> image, Options options) {
    if (options.noStop && IsPlaying()) return false;
    const std::optional<WaveLayout> layout = ParseWave(image);
    if (!layout || !layout->format.IsPlayable()) return false;

    const auto samples = image.subspan(layout->dataOffset, layout->dataSize);
    std::unique_ptr<Voice>& voice = *voice_;
    voice = std::make_unique<Voice>(std::make_shared<MemorySource>(layout->format, samples), Voice::Level::Own);
    voice->SetLoopCount(options.loop ? kLoopForever : 1);
    voice->Play();
    return true;
}

bool WavePlayer::IsPlaying() const { return *voice_ && (*voice_)->GetStatus() == Voice::Status::Playing; }

void WavePlayer::Purge() { voice_->reset(); }

}  // namespace platform
