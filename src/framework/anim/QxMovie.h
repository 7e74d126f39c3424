#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LumoPeriodical.h"
#include "engine/scene/LumoCanvasElement.h"
#include "platform/video/MovieBuffer.h"

namespace platform {
class Movie;
}

class LumoPalette;
class QxApplication;
class QxNode;

struct QxMovieOptions {
    bool preload = false;
    bool doubleSize = false;
    bool directToScreen = false;  ///< Always refused, with a line in the log.
    bool noSkip = false;          ///< A machine that falls behind slows the movie down instead of catching up.
    uint32_t extraBuffer = 0;     ///< Bytes by which the file is read further ahead than usual.
    bool transparent = false;     ///< Magenta lets the scene through.
};

/// A Smacker movie file, with its sound, as an element of a scene. A scene opens it, links and places it, and starts it
/// with `SetHeld(false)`. At the last frame the current scene hears `MovieEnded`, where it may delete the movie or open
/// another in it.
class QxMovie : public LumoCanvasElement, public LumoPeriodical {
public:
    explicit QxMovie(QxNode& scene);
    ~QxMovie() override;

    /// Opens a file of the HD or the CD folder, such as "smk\Intro.smk", in place of any other, and shows its first
    /// frame. After a failure no movie is open.
    virtual bool Open(std::string_view name, const QxMovieOptions& options = {});
    bool IsOpen() const { return movie_ != nullptr; }
    const std::string& GetName() const { return name_; }

    /// A movie is held at first, and neither advances nor sounds while it is.
    void SetHeld(bool held);
    bool IsHeld() const { return held_; }

    /// A looping movie never ends.
    void SetLoop(bool loop) { loop_ = loop; }
    bool HasEnded() const { return ended_; }

    /// Without its own palettes, a movie's pixels index the scene's.
    void SetUseMoviePalette(bool use) { useMoviePalette_ = use; }

    /// Shows the current frame and moves on, whether or not it is due.
    virtual void NextFrame();

    Due SpendTime() override;
    void UpdateFrame() override;
    uint32_t GetStillTime() const override { return StillTimeAs<QxMovie>(GetMotionStillTime()); }

    /// As a world's pause does, this holds the element's motion only: the movie plays on.
    using LumoCanvasElement::SetPaused;

    /// The size at which the movie in that file is shown; none for a file that is no such movie.
    static std::optional<LumoSize> ReadSmackerHeader(std::string_view path);

private:
    void Close();
    bool CreateCanvas(LumoSize size, bool transparent);
    bool AttachBuffer(LumoSize movieSize);
    void ShowPalette(const platform::MoviePalette& colors);
    void DecodeFrame();

    QxApplication& application_;
    std::string name_;
    bool held_ = true;
    bool loop_ = false;
    bool ended_ = false;
    bool useMoviePalette_ = true;
    int scale_ = 1;

    std::unique_ptr<LumoPalette> palette_;  ///< The one palette, which takes the colours of each change.
    std::unique_ptr<LumoCanvas> frameCanvas_;
    /// Where a transparent movie needs it: the frame in the screen's format.
    std::unique_ptr<LumoCanvas> keyedCanvas_;
    std::vector<uint8_t> halfPixels_;
    platform::MovieBuffer halfBuffer_;  ///< Where a doubled movie is decoded.
    std::unique_ptr<platform::Movie> movie_;
};
