/*
 * Opens a movie and plays it by passing the current frame number to a clock, a decoder and an
 * optional sound. All the ways of opening end in one private Open, which measures the bytes,
 * preloads them on request and then builds the parts over them. While playing, the clock says when
 * currentFrame_ is due, and the decoder gives its palette and draws it into buffer_. NextFrame and
 * GoToFrame change currentFrame_ and keep the clock and the sound informed.
 */
#include "platform/video/Movie.h"

#include <algorithm>

#include "platform/system/File.h"
#include "platform/video/MovieBytes.h"
#include "platform/video/MovieClock.h"
#include "platform/video/MovieDecoder.h"
#include "platform/video/MovieSound.h"

namespace platform {

std::unique_ptr<Movie> Movie::Open(std::string_view path, const MovieOptions& options, std::error_code& error) {
    File file;
    error = file.Open(path, FileAccess::Read, FileDisposition::OpenExisting, FileUsage::Sequential);
    return error ? nullptr : Open(file, options, error);
}

std::unique_ptr<Movie> Movie::Open(std::string_view path, const MovieOptions& options) {
    std::error_code ignored;
    return Open(path, options, ignored);
}

std::unique_ptr<Movie> Movie::Open(File& file, const MovieOptions& options, std::error_code& error) {
    std::unique_ptr<Movie> movie = Open(std::make_unique<MovieBytes>(file), options, error);
    // MovieBytes reads through its own handle, so the position is still the movie's start. Size is
    // by now the measured length: a 5000-byte movie at 100 leaves the position at 5100.
    if (movie) file.SetPosition(file.GetPosition() + movie->bytes_->Size());
    return movie;
}

std::unique_ptr<Movie> Movie::Open(File& file, const MovieOptions& options) {
    std::error_code ignored;
    return Open(file, options, ignored);
}

std::unique_ptr<Movie> Movie::Open(std::vector<uint8_t> bytes, const MovieOptions& options) {
    std::error_code ignored;
    return Open(std::make_unique<MovieBytes>(std::move(bytes)), options, ignored);
}

std::unique_ptr<Movie> Movie::Open(std::unique_ptr<MovieBytes> bytes, const MovieOptions& options,
                                   std::error_code& error) {
    const std::optional<MovieHeader> header = bytes->Measure(error);
    if (!header) return nullptr;
    if (options.preload && !bytes->Preload()) {
        error = std::make_error_code(std::errc::io_error);
        return nullptr;
    }
    // The decoder and the sound read from bytes_, which is declared before them and so is built
    // first and destroyed last.
    std::unique_ptr<Movie> movie(new Movie(*header, std::move(bytes), options, error));
    // Only a missing decoder makes opening fail, with its reason already in error; without sound_
    // the movie plays on silently.
    if (!movie->decoder_) return nullptr;
    return movie;
}

Movie::Movie(const MovieHeader& header, std::unique_ptr<MovieBytes> bytes, const MovieOptions& options,
             std::error_code& error)
    : header_(header),
      bytes_(std::move(bytes)),
      clock_(std::make_unique<MovieClock>(header.frameMicroseconds, options.noSkip)),
      decoder_(MovieDecoder::Open(*bytes_, header, options.extraBuffer, error)),
      sound_(options.soundDriver != nullptr ? MovieSound::Open(*bytes_, header) : nullptr) {}

Movie::~Movie() = default;

uint64_t Movie::MemorySize() const { return bytes_->Size() + uint64_t{2} * header_.width * header_.storedHeight; }

void Movie::SetBuffer(const MovieBuffer& buffer) {
    // An unusable buffer becomes one of size zero, so the decoder's loops over its rows do
    // nothing.
    const bool isEmpty = buffer.pixels == nullptr || buffer.width <= 0 || buffer.height <= 0;
    buffer_ = isEmpty ? MovieBuffer() : buffer;
    decoder_->SetBackdrop(buffer_);
}

void Movie::GoToFrame(int frame) {
    // With 10 frames, -3 gives 0 and 12 gives 9. Stopping the clock makes the new frame due at the
    // next reading.
    currentFrame_ = std::clamp(frame, 0, FrameCount() - 1);
    clock_->Stop();
    if (sound_) sound_->Pause();
}

void Movie::NextFrame() {
    currentFrame_ = (currentFrame_ + 1) % FrameCount();
    clock_->Step();
    // The frame number has jumped back to 0 while the clock runs on, so the sound can no longer
    // simply follow.
    if (sound_ && currentFrame_ == 0) sound_->MarkOutOfStep();
}

bool Movie::IsFrameDue() {
    const MovieClock::Reading reading = clock_->Read();
    if (sound_) {
        if (reading.wasSet) sound_->MarkOutOfStep();
        sound_->Follow(currentFrame_, reading.lateness);
    }
    return reading.lateness >= 0;
}

Deadline Movie::GetFrameDue() const { return clock_->GetDue(); }

std::optional<MoviePalette> Movie::TakeNewPalette() {
    const std::optional<MoviePalette> palette = decoder_->PaletteOf(currentFrame_);
    // A frame without a readable palette leaves takenPalette_ alone, so the caller's last palette
    // stays in force.
    if (!palette || palette == takenPalette_) return std::nullopt;
    takenPalette_ = palette;
    return palette;
}

void Movie::DecodeFrame() { decoder_->Show(currentFrame_, buffer_, changedRects_); }

}  // namespace platform
