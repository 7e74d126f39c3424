#pragma once

// Private to this library: owning pointers for libavformat and libavcodec.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>

namespace platform {

struct AvRelease {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
    void operator()(AVIOContext* context) const {
        av_freep(&context->buffer);
        avio_context_free(&context);
    }
};

template <class T>
using AvPointer = std::unique_ptr<T, AvRelease>;

/// A decoder for a stream, to be adjusted and then opened; none when there is no such decoder.
inline AvPointer<AVCodecContext> MakeDecoder(const AVStream& stream) {
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    AvPointer<AVCodecContext> context(codec != nullptr ? avcodec_alloc_context3(codec) : nullptr);
    if (!context || avcodec_parameters_to_context(context.get(), stream.codecpar) < 0) return nullptr;
    context->thread_type = 0;
    return context;
}

/// Every packet of a Smacker movie gives one frame at once. None when the packet is damaged.
inline AvPointer<AVFrame> DecodePacket(AVCodecContext& context, const AVPacket& packet) {
    AvPointer<AVFrame> frame(av_frame_alloc());
    // An empty packet would tell the decoder that the stream has ended.
    if (!frame || packet.size == 0 || avcodec_send_packet(&context, &packet) < 0) return nullptr;
    if (avcodec_receive_frame(&context, frame.get()) < 0) return nullptr;
    return frame;
}

}  // namespace platform
