#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/system/Deadline.h"
#include "platform/video/MovieBuffer.h"
#include "platform/video/MovieHeader.h"

namespace platform {

class File;
class MovieBytes;
class MovieClock;
class MovieDecoder;
class MovieSound;
class SoundDriver;

struct MovieOptions {
    /// Reads the whole movie at once, so that the file is never needed again.
    bool preload = false;
    /// A player that falls behind slows the movie down instead of hurrying through the frames that it missed.
    bool noSkip = false;
    /// Bytes by which the pictures are read further ahead than usual.
    uint32_t extraBuffer = 0;
    /// The sound tracks play under this driver's master volume. Without one the movie is silent.
    const SoundDriver* soundDriver = nullptr;
};

/// A Smacker movie, decoded into pixels that the caller owns.
///
/// A player sets a buffer and then, whenever `IsFrameDue`, calls `TakeNewPalette`, `DecodeFrame` and `NextFrame`. An
/// anim calls `GoToFrame` and `DecodeFrame` at its own pace. From its first damaged frame on, a movie shows the last
/// good picture and runs to its end.
class Movie {
public:
    /// Gives none when the file cannot be read or holds no complete movie, and then says why in `error`: with the
    /// host's error, or a `MovieError`.
    static std::unique_ptr<Movie> Open(std::string_view path, const MovieOptions& options, std::error_code& error);
    static std::unique_ptr<Movie> Open(std::string_view path, const MovieOptions& options);
    /// Opens the movie that starts at the file's position, and leaves that position at the byte behind the movie (or,
    /// on failure, alone). The file may be closed afterwards.
    static std::unique_ptr<Movie> Open(File& file, const MovieOptions& options, std::error_code& error);
    static std::unique_ptr<Movie> Open(File& file, const MovieOptions& options);
    /// Opens a movie that is already in memory, which counts as preloaded.
    static std::unique_ptr<Movie> Open(std::vector<uint8_t> bytes, const MovieOptions& options);
    ~Movie();

    int Width() const { return header_.width; }
    /// As shown: a double-height movie fills twice its stored rows.
    int Height() const { return header_.ShownHeight(); }
    int FrameCount() const { return header_.frameCount; }
    /// About what a preloaded movie takes from the start: its bytes, the decoder's picture and the backdrop.
    uint64_t MemorySize() const;

    /// Makes `buffer` the place where pictures appear, at its top left and clipped to it. What it holds now is the
    /// backdrop, which shows wherever the first frame skips blocks. The pixels must stay where they are.
    void SetBuffer(const MovieBuffer& buffer);

    /// The frame that `DecodeFrame` shows. All frame numbers here count from 0.
    int CurrentFrame() const { return currentFrame_; }
    /// Makes any frame current, and decodes nothing yet. A number outside the movie means the nearest frame.
    void GoToFrame(int frame);
    /// Steps on, from the last frame to the first, and makes that frame due one period after the one before it.
    void NextFrame();

    /// Whether the time of the current frame has come. The first call starts the movie's clock and its sound, so a
    /// movie can wait on its first picture for any length of time. The frames that a slow player has missed are all due
    /// at once; after a second or more (a period or more, without skipping) the movie goes on from where it was.
    bool IsFrameDue();
    /// When the current frame is due, as far as the clock knows before it is read again.
    Deadline GetFrameDue() const;

    /// The palette of the current frame, unless it is the one that was taken last. No decoding is needed first.
    std::optional<MoviePalette> TakeNewPalette();

    /// Puts the picture of the current frame into the buffer. A step to the following frame costs one frame, and the
    /// blocks that it skips keep whatever the caller's pixels hold. Any other move rebuilds the picture over the
    /// backdrop and remembers it, so that coming back costs a copy.
    void DecodeFrame();
    /// Where the last `DecodeFrame` changed pixels of the buffer: disjoint rectangles, from the top down.
    std::span<const MovieRect> ChangedRects() const { return changedRects_; }

private:
    Movie(const MovieHeader& header, std::unique_ptr<MovieBytes> bytes, const MovieOptions& options,
          std::error_code& error);
    static std::unique_ptr<Movie> Open(std::unique_ptr<MovieBytes> bytes, const MovieOptions& options,
                                       std::error_code& error);

    const MovieHeader header_;
    const std::unique_ptr<MovieBytes> bytes_;
    const std::unique_ptr<MovieClock> clock_;
    std::unique_ptr<MovieDecoder> decoder_;
    std::unique_ptr<MovieSound> sound_;
    MovieBuffer buffer_;
    int currentFrame_ = 0;
    std::optional<MoviePalette> takenPalette_;
    std::vector<MovieRect> changedRects_;
};

}  // namespace platform
