#pragma once

#include <array>

#include "platform/audio/SampleSource.h"
#include "platform/system/File.h"

namespace platform {

/// Samples that stay in a file and are read a piece at a time. What can no longer be read is silence.
class FileSource final : public SampleSource {
public:
    /// `size` bytes of samples in a playable format lie at `offset` of `file`.
    FileSource(const WaveFormat& format, File file, uint64_t offset, uint64_t size)
        : format_(format), file_(std::move(file)), offset_(offset), frameCount_(size / format.BytesPerFrame()) {}

    uint32_t SampleRate() const override { return format_.sampleRate; }
    uint64_t FrameCount() const override { return frameCount_; }
    StereoFrame Frame(uint64_t index) override;

private:
    void ReadPiece(uint64_t firstFrame);

    const WaveFormat format_;
    const File file_;
    const uint64_t offset_;
    const uint64_t frameCount_;

    std::array<uint8_t, 16384> piece_;
    uint64_t pieceStart_ = 0;
    uint64_t pieceEnd_ = 0;
    bool pieceWasRead_ = false;
};

}  // namespace platform
