/*
 * Feeds a movie's bytes to libavformat through an input context of its own and hands out the
 * packets in their stored order. Open ties ReadBytes and SeekBytes to the demuxer's address and to
 * its one read position, so the object must stay where it was made. ReadPacket counts a frame as
 * passed once its picture arrives, and ReadPicture uses that count to choose between the packet at
 * hand, reading on, and a rewind.
 */
#include "platform/video/MovieDemuxer.h"

#include <algorithm>

#include "platform/video/MovieBytes.h"

namespace platform {
namespace {

constexpr int kInputBufferSize = 4096;
constexpr uint32_t kMaxExtraBuffer = 16 << 20;

}  // namespace

std::unique_ptr<MovieDemuxer> MovieDemuxer::Open(const MovieBytes& bytes, uint32_t extraBuffer) {
    // Damage is reported to the caller, and is no business of the terminal.
    av_log_set_level(AV_LOG_QUIET);

    std::unique_ptr<MovieDemuxer> demuxer(new MovieDemuxer(bytes));
    // The cap comes before the cast, so the sum fits an int: a request of 0xFFFFFFFF gives 4096 +
    // 16777216 = 16781312.
    const int bufferSize = kInputBufferSize + static_cast<int>(std::min(extraBuffer, kMaxExtraBuffer));
    auto* buffer = static_cast<uint8_t*>(av_malloc(bufferSize));
    if (buffer == nullptr) return nullptr;
    demuxer->input_.reset(avio_alloc_context(buffer, bufferSize, 0, demuxer.get(), ReadBytes, nullptr, SeekBytes));
    // Without a context nobody else owns the buffer yet.
    if (!demuxer->input_) av_free(buffer);
    demuxer->packet_.reset(av_packet_alloc());
    if (!demuxer->input_ || !demuxer->packet_) return nullptr;

    // Left to guess, libavformat would offer the bytes to every format that it knows.
    const AVInputFormat* smacker = av_find_input_format("smk");
    AVFormatContext* format = smacker != nullptr ? avformat_alloc_context() : nullptr;
    if (format == nullptr) return nullptr;
    format->pb = demuxer->input_.get();
    format->flags |= AVFMT_FLAG_NOFILLIN | AVFMT_FLAG_NOPARSE;
    // A failed open frees the context.
    if (avformat_open_input(&format, nullptr, smacker, nullptr) < 0) return nullptr;
    demuxer->format_.reset(format);
    return demuxer;
}

const AVPacket* MovieDemuxer::ReadPacket() {
    av_packet_unref(packet_.get());
    // Once stopped, libavformat is not asked again until Rewind clears the flag.
    stopped_ = stopped_ || av_read_frame(format_.get(), packet_.get()) < 0;
    if (stopped_) return nullptr;
    if (packet_->stream_index == kPictureStream) ++nextFrame_;
    return packet_.get();
}

void MovieDemuxer::Rewind() {
    nextFrame_ = 0;
    stopped_ = av_seek_frame(format_.get(), kPictureStream, 0, 0) < 0;
}

const AVPacket* MovieDemuxer::ReadPicture(int frame) {
    // After picture 5 the count is 6, so asking for 5 again needs no reading, unless a sound
    // packet has replaced it since.
    const bool isHeld = frame == nextFrame_ - 1 && !stopped_ && packet_->stream_index == kPictureStream;
    if (frame < nextFrame_ && !isHeld) Rewind();
    while (nextFrame_ <= frame)
        if (ReadPacket() == nullptr) return nullptr;
    return packet_.get();
}

int MovieDemuxer::ReadBytes(void* self, uint8_t* buffer, int size) {
    auto& demuxer = *static_cast<MovieDemuxer*>(self);
    // SeekBytes accepts offsets past the end; without this test the subtraction below would wrap.
    if (demuxer.position_ >= demuxer.bytes_.Size()) return AVERROR_EOF;
    const size_t count = std::min<uint64_t>(size, demuxer.bytes_.Size() - demuxer.position_);
    if (!demuxer.bytes_.Read(demuxer.position_, {buffer, count})) return AVERROR(EIO);
    demuxer.position_ += count;
    return static_cast<int>(count);
}

int64_t MovieDemuxer::SeekBytes(void* self, int64_t offset, int origin) {
    auto& demuxer = *static_cast<MovieDemuxer*>(self);
    if (origin == AVSEEK_SIZE) return static_cast<int64_t>(demuxer.bytes_.Size());
    if (origin != SEEK_SET || offset < 0) return AVERROR(EINVAL);
    demuxer.position_ = offset;
    return offset;
}

}  // namespace platform
