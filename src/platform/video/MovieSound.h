#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/video/MovieDemuxer.h"
#include "platform/video/MovieHeader.h"
#include "platform/video/MovieSoundTrack.h"

namespace platform {

/// The sound tracks of a movie. They are read by a demuxer of their own, well ahead of the pictures, so that they go
/// on while the player is held up.
class MovieSound {
public:
    /// Gives none for a movie without a track that can be played. The bytes must outlive the sound.
    static std::unique_ptr<MovieSound> Open(const MovieBytes& bytes, const MovieHeader& header);

    /// Keeps the tracks supplied, for a player that is at `frame`, `lateness` microseconds after that frame's time.
    /// Sound that is out of step starts from there.
    void Follow(int frame, int64_t lateness);
    /// Has the next `Follow` start the sound anew. Until then it plays on.
    void MarkOutOfStep() { inStep_ = false; }
    void Pause();

private:
    MovieSound(std::unique_ptr<MovieDemuxer> demuxer, const MovieHeader& header)
        : header_(header), demuxer_(std::move(demuxer)) {}
    void ReadAhead(int frame);

    const MovieHeader header_;
    const std::unique_ptr<MovieDemuxer> demuxer_;
    std::vector<std::unique_ptr<MovieSoundTrack>> tracks_;
    /// For each stream its track, or none.
    std::vector<MovieSoundTrack*> trackOfStream_;
    /// The tracks hold the sound from this time on.
    int64_t heldFrom_ = 0;
    bool inStep_ = false;
};

}  // namespace platform
