#include "platform/video/MovieSound.h"

#include <algorithm>

#include "platform/video/MovieClock.h"

namespace platform {
namespace {

constexpr int64_t kLead = 2 * MovieClock::kLongestCatchUp;
/// How far a device, which has a clock of its own, may fall behind the pictures.
constexpr int64_t kHostLag = 500'000;

}  // namespace

std::unique_ptr<MovieSound> MovieSound::Open(const MovieBytes& bytes, const MovieHeader& header) {
    std::unique_ptr<MovieDemuxer> demuxer = MovieDemuxer::Open(bytes);
    if (!demuxer) return nullptr;
    std::unique_ptr<MovieSound> sound(new MovieSound(std::move(demuxer), header));
    for (const AVStream* stream : sound->demuxer_->Streams()) {
        std::unique_ptr<MovieSoundTrack> track = MovieSoundTrack::Open(*stream);
        sound->trackOfStream_.push_back(track.get());
        if (track) sound->tracks_.push_back(std::move(track));
    }
    if (sound->tracks_.empty()) return nullptr;
    return sound;
}

void MovieSound::Follow(int frame, int64_t lateness) {
    const int64_t time = frame * header_.frameMicroseconds + lateness;
    // A movie that loops has made its first frame current, but its last one is still to be heard.
    if (time < 0) return;
    ReadAhead(frame);
    if (inStep_) return;
    for (const auto& track : tracks_) track->PlayFrom(time);
    inStep_ = true;
}

void MovieSound::Pause() {
    for (const auto& track : tracks_) track->Pause();
    inStep_ = false;
}

void MovieSound::ReadAhead(int frame) {
    // The frame before the current one is still on show.
    const int64_t heldFrom = std::max<int64_t>((frame - 1) * header_.frameMicroseconds - kHostLag, 0);
    if (heldFrom < heldFrom_) {
        demuxer_->Rewind();
        for (const auto& track : tracks_) track->Rewind();
    }
    heldFrom_ = heldFrom;
    for (const auto& track : tracks_) track->DropBefore(heldFrom);

    const int64_t end = std::min<int64_t>(frame + 1 + kLead / header_.frameMicroseconds, header_.frameCount);
    while (demuxer_->NextFrame() < end) {
        const AVPacket* packet = demuxer_->ReadPacket();
        if (packet == nullptr) return;
        if (MovieSoundTrack* track = trackOfStream_[packet->stream_index]) track->Add(*packet);
    }
}

}  // namespace platform
