#include "platform/audio/FileSource.h"

#include <algorithm>

namespace platform {

StereoFrame FileSource::Frame(uint64_t index) {
    // A piece starts one frame early, because interpolation comes back to the frame before.
    if (index < pieceStart_ || index >= pieceEnd_) ReadPiece(index == 0 ? 0 : index - 1);
    if (!pieceWasRead_) return {};
    return DecodeFrame(format_, &piece_[(index - pieceStart_) * format_.BytesPerFrame()]);
}

void FileSource::ReadPiece(uint64_t firstFrame) {
    const size_t frameSize = format_.BytesPerFrame();
    pieceStart_ = firstFrame;
    pieceEnd_ = std::min(frameCount_, firstFrame + piece_.size() / frameSize);
    const std::span bytes(piece_.data(), (pieceEnd_ - pieceStart_) * frameSize);
    pieceWasRead_ = !file_.ReadAt(offset_ + firstFrame * frameSize, std::as_writable_bytes(bytes));
}

}  // namespace platform
