#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/Voice.h"
#include "platform/video/Libav.h"

namespace platform {

/// One sound track: a window of decoded samples that moves along the movie, and the voice that plays it. Times are
/// microseconds from the start of the movie. The window takes memory and gives it back only while the mixer is not
/// held.
class MovieSoundTrack {
public:
    /// Gives none for a track that cannot be played.
    static std::unique_ptr<MovieSoundTrack> Open(const AVStream& stream);

    /// Takes the track's next packet. A damaged one is silence.
    void Add(const AVPacket& packet);
    /// Lets go of the samples before `time`, also of those that are yet to be added.
    void DropBefore(int64_t time);
    /// Expects the first packet next.
    void Rewind();

    void PlayFrom(int64_t time);
    void Pause() { voice_.Pause(); }

private:
    class Window;

    MovieSoundTrack(const WaveFormat& format, AvPointer<AVCodecContext> codec);
    uint64_t FrameAt(int64_t time) const;

    const WaveFormat format_;
    /// None for a track that is not packed.
    const AvPointer<AVCodecContext> codec_;
    const std::shared_ptr<Window> window_;
    Voice voice_;
    /// The frame at which the next packet starts. The packets' own time stamps are not to be trusted.
    uint64_t nextFrame_ = 0;
};

}  // namespace platform
