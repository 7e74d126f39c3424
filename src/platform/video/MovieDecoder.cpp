/*
 * Decodes frames into one picture, picture_, and exchanges its pixels with the caller's buffer.
 * Show first lets Reach bring picture_ to the wanted frame, by one decoding step or by a rebuild,
 * and then GivePixels copies out what differs. frame_ tells which frame picture_ holds, and
 * isPure_ whether it was built from the backdrop alone, without the caller's later drawing; only
 * pure pictures may start a rebuild. goodFrameCount_ shrinks at the first damaged frame and bounds
 * what is shown from then on.
 */
#include "platform/video/MovieDecoder.h"

#include <algorithm>
#include <cstring>

#include "platform/system/LittleEndian.h"
#include "platform/video/MovieError.h"

namespace platform {
namespace {

constexpr int kBlockSide = 4;
// 8 MiB, which holds 131 pictures of 320 x 200.
constexpr size_t kKeptPictureBudget = size_t{8} << 20;

/// libavformat starts each picture packet with a byte of flags and the whole palette.
constexpr int kPacketPaletteOffset = 1;

/// The codec allocates its four tables as large as the header says, and every entry takes at least a bit of the trees.
void LimitTableSizes(AVCodecContext& codec, uint32_t treeBytes) {
    constexpr int kTableCount = 4;
    const std::span sizes(codec.extradata, static_cast<size_t>(codec.extradata_size));
    // For 100 bytes of trees the limit is (800 + 3) * 4 = 3212 bytes. The 64-bit arithmetic keeps
    // a large treeBytes from wrapping.
    const uint64_t limit = (uint64_t{treeBytes} * 8 + 3) * 4;
    for (int offset = 0; offset < 4 * kTableCount; offset += 4) {
        const uint64_t size = std::min<uint64_t>(LoadLittleEndian<uint32_t>(sizes, offset), limit);
        for (int i = 0; i < 4; ++i) sizes[offset + i] = static_cast<uint8_t>(size >> 8 * i);
    }
}

/// Makes a row equal to `source`, and widens the columns of `changed` to the pixels that were not.
void UpdateRow(const uint8_t* source, uint8_t* target, int width, MovieRect& changed) {
    // Leaving here also guarantees that the two loops below meet a differing pixel and stop inside
    // the row.
    if (std::memcmp(source, target, width) == 0) return;
    int left = 0;
    int right = width;
    while (source[left] == target[left]) ++left;
    while (source[right - 1] == target[right - 1]) --right;
    std::copy(source + left, source + right, target + left);
    changed.left = std::min(changed.left, left);
    changed.right = std::max(changed.right, right);
}

}  // namespace

std::unique_ptr<MovieDecoder> MovieDecoder::Open(const MovieBytes& bytes, const MovieHeader& header,
                                                 uint32_t extraBuffer, std::error_code& error) {
    std::unique_ptr<MovieDemuxer> demuxer = MovieDemuxer::Open(bytes, extraBuffer);
    if (!demuxer) {
        error = MovieError::BadLayout;
        return nullptr;
    }
    std::unique_ptr<MovieDecoder> decoder(new MovieDecoder(std::move(demuxer), header));
    if (!decoder->OpenCodec()) {
        error = MovieError::BadTables;
        return nullptr;
    }
    // Kept so that a return to frame 0 gets its palette without reading the packet again.
    decoder->firstPalette_ = decoder->ReadPalette(0);
    return decoder;
}

MovieDecoder::MovieDecoder(std::unique_ptr<MovieDemuxer> demuxer, const MovieHeader& header)
    : header_(header),
      rowRepeat_(header.doubleHeight ? 2 : 1),
      demuxer_(std::move(demuxer)),
      picture_(static_cast<size_t>(header.width) * header.storedHeight),
      goodFrameCount_(header.frameCount),
      backdrop_(picture_) {}

bool MovieDecoder::OpenCodec() {
    codec_ = MakeDecoder(*demuxer_->Streams()[MovieDemuxer::kPictureStream]);
    // The header was read twice, and a file can change in between.
    if (!codec_ || codec_->width != header_.width || codec_->height != header_.storedHeight) return false;
    // The limits and the buffer callback must be in place before the codec is opened.
    LimitTableSizes(*codec_, header_.treeBytes);
    codec_->opaque = this;
    codec_->get_buffer2 = LendPicture;
    return avcodec_open2(codec_.get(), nullptr, nullptr) >= 0;
}

// Makes the codec draw straight into picture_, so blocks that a frame skips keep the pixels
// already there. The decoder owns that memory, which is why the buffer's release function does
// nothing.
int MovieDecoder::LendPicture(AVCodecContext* context, AVFrame* frame, int /*flags*/) {
    auto& decoder = *static_cast<MovieDecoder*>(context->opaque);
    const auto leaveAlone = [](void*, uint8_t*) {};
    frame->data[0] = decoder.picture_.data();
    frame->data[1] = decoder.codecPalette_.data();
    frame->linesize[0] = decoder.header_.width;
    frame->buf[0] = av_buffer_create(frame->data[0], decoder.picture_.size(), leaveAlone, nullptr, 0);
    return frame->buf[0] != nullptr ? 0 : AVERROR(ENOMEM);
}

void MovieDecoder::SetBackdrop(const MovieBuffer& buffer) {
    // Picture parts that the buffer does not cover keep what they held. This call may clear
    // isPure_, so the flag is set after it.
    TakePixels(buffer);
    backdrop_ = picture_;
    frame_ = kBackdrop;
    isPure_ = true;
    // These pictures were built over the old backdrop.
    keptPictures_.clear();
}

void MovieDecoder::Show(int frame, const MovieBuffer& buffer, std::vector<MovieRect>& changed) {
    // If frame 6 of 10 is damaged, goodFrameCount_ is 6 and a request for frame 8 shows frame 5.
    Reach(std::min(frame, goodFrameCount_ - 1), buffer);
    GivePixels(buffer, changed);
}

std::optional<MoviePalette> MovieDecoder::PaletteOf(int frame) {
    if (frame >= goodFrameCount_) return std::nullopt;
    return frame == 0 ? firstPalette_ : ReadPalette(frame);
}

std::optional<MoviePalette> MovieDecoder::ReadPalette(int frame) {
    MoviePalette palette;
    const AVPacket* packet = demuxer_->ReadPicture(frame);
    // The palette is 256 colours of three bytes, so a packet needs at least 769 bytes.
    if (packet == nullptr || static_cast<size_t>(packet->size) < kPacketPaletteOffset + sizeof palette)
        return std::nullopt;
    std::memcpy(palette.data(), packet->data + kPacketPaletteOffset, sizeof palette);
    return palette;
}

void MovieDecoder::Reach(int frame, const MovieBuffer& buffer) {
    if (frame == frame_) {
        // If the caller has drawn over the picture, the same frame is decoded again on top of that
        // drawing.
        if (TakePixels(buffer) && frame != kBackdrop) Decode(frame);
    } else if (frame == frame_ + 1) {
        // Taken before decoding, so that skipped blocks show the caller's pixels.
        TakePixels(buffer);
        if (Decode(frame)) {
            frame_ = frame;
        } else {
            // The buffer still holds the last good picture.
            goodFrameCount_ = frame;
            // A failed decode may have drawn part of its frame into picture_, which this
            // overwrites.
            TakePixels(buffer);
        }
    } else if (frame == 0 && frame_ == header_.frameCount - 1 && header_.hasRingFrame) {
        TakePixels(buffer);
        // The ring frame, stored behind the last one, builds on the last picture and not on the
        // backdrop. Should it fail, the cleared flag also stops Rebuild from starting with this
        // picture.
        isPure_ = false;
        frame_ = 0;
        if (!Decode(header_.frameCount)) Rebuild(0);
    } else {
        Rebuild(frame);
    }
}

void MovieDecoder::Rebuild(int frame) {
    StartFromNearest(frame);
    // Compared before the loop moves frame_. From frame 3 to 7 four frames are decoded and the
    // result is kept; a single step is cheap enough to repeat.
    const bool isFar = frame > frame_ + 1;
    for (; frame_ < frame; ++frame_) {
        if (Decode(frame_ + 1)) continue;
        goodFrameCount_ = frame_ + 1;
        // The failed decode cleared isPure_, so this starts again from a kept picture or the
        // backdrop. The target is lower each time, so the recursion ends.
        return Rebuild(frame_);
    }
    if (isFar) KeepPicture();
}

// Picks the latest starting point that is not past the target. With picture_ at frame 12, kept
// pictures of 5 and 9 and a target of 10, it takes 9, and one frame is left to decode.
void MovieDecoder::StartFromNearest(int frame) {
    const bool isUsable = isPure_ && frame_ <= frame;
    int nearestFrame = isUsable ? frame_ : kBackdrop;
    auto nearest = keptPictures_.end();
    for (auto kept = keptPictures_.begin(); kept != keptPictures_.end(); ++kept) {
        if (kept->frame <= nearestFrame || kept->frame > frame) continue;
        nearestFrame = kept->frame;
        nearest = kept;
    }

    if (nearest != keptPictures_.end()) {
        std::copy(nearest->pixels.begin(), nearest->pixels.end(), picture_.begin());
        // Moves the picture to the front, so that the back of the list is the one unused for
        // longest.
        keptPictures_.splice(keptPictures_.begin(), keptPictures_, nearest);
    } else if (!isUsable) {
        std::copy(backdrop_.begin(), backdrop_.end(), picture_.begin());
    }
    frame_ = nearestFrame;
    isPure_ = true;
}

void MovieDecoder::KeepPicture() {
    keptPictures_.push_front({frame_, picture_});
    // Each call adds one picture, so dropping one is enough to return to the budget. A picture
    // larger than the whole budget is dropped at once.
    if (keptPictures_.size() * picture_.size() > kKeptPictureBudget) keptPictures_.pop_back();
}

bool MovieDecoder::Decode(int storedFrame) {
    const AVPacket* packet = demuxer_->ReadPicture(storedFrame);
    // The codec's frame is dropped at once: while anyone else holds the picture, the codec would work on a copy.
    if (packet != nullptr && DecodePacket(*codec_, *packet)) return true;
    // picture_ may now be half drawn and must not serve as a starting point.
    isPure_ = false;
    return false;
}

/// Takes over what the caller has drawn into the buffer, and answers whether there was anything.
bool MovieDecoder::TakePixels(const MovieBuffer& buffer) {
    const int width = std::min(header_.width, buffer.width);
    const int height = std::min(header_.ShownHeight(), buffer.height);
    bool differed = false;
    // In a double-height movie only the upper row of each pair is read: buffer rows 0, 2 and 4 go
    // to picture rows 0, 1 and 2.
    for (int y = 0; y < height; y += rowRepeat_) {
        if (std::memcmp(Row(y / rowRepeat_), buffer.Row(y), width) == 0) continue;
        std::copy_n(buffer.Row(y), width, Row(y / rowRepeat_));
        differed = true;
    }
    if (differed) isPure_ = false;
    return differed;
}

/// Each band of blocks gives at most one rectangle, which joins the one above it if their sides agree.
void MovieDecoder::GivePixels(const MovieBuffer& buffer, std::vector<MovieRect>& changed) {
    const int width = std::min(header_.width, buffer.width);
    const int height = std::min(header_.ShownHeight(), buffer.height);
    const int bandHeight = kBlockSide * rowRepeat_;
    changed.clear();
    for (int top = 0; top < height; top += bandHeight) {
        // Starts with left at width and right at 0, so the first changed row sets both sides, and
        // a right of 0 means that nothing changed.
        MovieRect band{width, top, 0, std::min(top + bandHeight, height)};
        for (int y = top; y < band.bottom; ++y) UpdateRow(Row(y / rowRepeat_), buffer.Row(y), width, band);
        if (band.right == 0) continue;
        band.left = band.left / kBlockSide * kBlockSide;
        // Widens to whole blocks: columns 5 to 10 become 4 to 12. The limit matters when width is
        // no multiple of 4.
        band.right = std::min((band.right + kBlockSide - 1) / kBlockSide * kBlockSide, width);

        MovieRect* above = changed.empty() ? nullptr : &changed.back();
        // An unchanged band in between leaves a gap, so bottom and top differ and a new rectangle
        // begins.
        if (above != nullptr && above->bottom == top && above->left == band.left && above->right == band.right) {
            above->bottom = band.bottom;
        } else {
            changed.push_back(band);
        }
    }
}

}  // namespace platform
