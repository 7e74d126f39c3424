#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/video/Libav.h"

namespace platform {

class MovieBytes;

/// Takes a movie apart into packets: for each frame its sound, then its picture. It can only go forward and rewind,
/// because a palette builds on all those before it.
class MovieDemuxer {
public:
    static constexpr int kPictureStream = 0;

    /// Gives none for a movie that libavformat refuses. The bytes must outlive the demuxer.
    static std::unique_ptr<MovieDemuxer> Open(const MovieBytes& bytes, uint32_t extraBuffer = 0);

    /// The pictures, then the sound tracks.
    std::span<AVStream* const> Streams() const { return {format_->streams, format_->nb_streams}; }

    /// The frame that the next packet belongs to.
    int NextFrame() const { return nextFrame_; }
    /// Valid until the next call. None from the end or the first damaged frame on, until `Rewind`.
    const AVPacket* ReadPacket();
    void Rewind();

    /// Winds to the picture of a frame; none when it cannot be reached.
    const AVPacket* ReadPicture(int frame);

private:
    explicit MovieDemuxer(const MovieBytes& bytes) : bytes_(bytes) {}
    static int ReadBytes(void* self, uint8_t* buffer, int size);
    static int64_t SeekBytes(void* self, int64_t offset, int origin);

    const MovieBytes& bytes_;
    uint64_t position_ = 0;
    AvPointer<AVIOContext> input_;
    AvPointer<AVFormatContext> format_;
    AvPointer<AVPacket> packet_;
    int nextFrame_ = 0;
    bool stopped_ = false;
};

}  // namespace platform
