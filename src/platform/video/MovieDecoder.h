#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/video/MovieBuffer.h"
#include "platform/video/MovieDemuxer.h"
#include "platform/video/MovieHeader.h"

namespace platform {

/// The pictures of a movie, in any order.
///
/// A frame is a change to the picture before it, so the decoder works on a picture of its own, which it brings to the
/// wanted frame by the shortest way: from where it is, from a picture that it kept, or from the backdrop. Only then do
/// the differences go to the caller's buffer, which therefore may have any size and never shows half a damaged frame.
class MovieDecoder {
public:
    /// Gives none when the movie's trees are damaged, and then says why in `error`. The bytes must outlive the decoder.
    static std::unique_ptr<MovieDecoder> Open(const MovieBytes& bytes, const MovieHeader& header, uint32_t extraBuffer,
                                              std::error_code& error);

    /// Starts over, with the buffer's pixels under the first frame.
    void SetBackdrop(const MovieBuffer& buffer);
    /// Shows a frame in the buffer, and lists where that changed it.
    void Show(int frame, const MovieBuffer& buffer, std::vector<MovieRect>& changed);
    /// Nothing from the first damaged frame on.
    std::optional<MoviePalette> PaletteOf(int frame);

private:
    /// The number of the picture before the first.
    static constexpr int kBackdrop = -1;

    struct KeptPicture {
        int frame;
        std::vector<uint8_t> pixels;
    };

    MovieDecoder(std::unique_ptr<MovieDemuxer> demuxer, const MovieHeader& header);
    bool OpenCodec();
    static int LendPicture(AVCodecContext* context, AVFrame* frame, int flags);
    std::optional<MoviePalette> ReadPalette(int frame);

    void Reach(int frame, const MovieBuffer& buffer);
    void Rebuild(int frame);
    void StartFromNearest(int frame);
    void KeepPicture();
    bool Decode(int storedFrame);

    bool TakePixels(const MovieBuffer& buffer);
    void GivePixels(const MovieBuffer& buffer, std::vector<MovieRect>& changed);
    uint8_t* Row(int storedRow) { return &picture_[static_cast<size_t>(storedRow) * header_.width]; }

    const MovieHeader header_;
    /// How many rows of the buffer show each stored row.
    const int rowRepeat_;
    const std::unique_ptr<MovieDemuxer> demuxer_;

    /// The codec points into these two, so they never move.
    std::vector<uint8_t> picture_;
    std::array<uint8_t, AVPALETTE_SIZE> codecPalette_{};
    AvPointer<AVCodecContext> codec_;

    int frame_ = kBackdrop;
    /// The picture is just what the frames up to `frame_` make of the backdrop, so others can be built from it.
    bool isPure_ = true;
    /// The frames before the first one that was found damaged.
    int goodFrameCount_;
    std::vector<uint8_t> backdrop_;
    /// The most recently used first.
    std::list<KeptPicture> keptPictures_;
    /// At hand, so that a loop does not rewind on its way to the ring frame.
    std::optional<MoviePalette> firstPalette_;
};

}  // namespace platform
