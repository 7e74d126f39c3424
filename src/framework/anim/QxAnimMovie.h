#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/LumoCoordinates.h"

namespace platform {
class Movie;
}

class LumoCanvas;
class LumoElement;
class LumoStream;

/// The images of a movie anim: a preloaded movie, and the one canvas on which all of its frames appear in turn.
class QxAnimMovie {
public:
    /// What the canvas holds where no image is. A scene's palette has the key colour there.
    static constexpr uint8_t kKeyIndex = 254;

    explicit QxAnimMovie(std::unique_ptr<platform::Movie> movie);
    ~QxAnimMovie();

    /// Makes this a movie of the old format, in which an image is only a top left part of its frame. The stream holds
    /// an i16 width, an i16 height and an unused u16 for each of `count` images; without one, all images are empty.
    void ReadImageSizes(LumoStream* stream, size_t count);

    /// In the screen's depth.
    LumoCanvas& GetCanvas() const { return displayCanvas_ ? *displayCanvas_ : *frameCanvas_; }

    /// What the movie's bytes and pictures take.
    uint64_t GetMemorySize() const;

    /// Puts an image, of those that were counted, on the canvas, and has the element that shows it repainted.
    void GotoSmackerFrame(int32_t image, LumoElement& element);

private:
    void ConvertForDisplay();

    std::unique_ptr<LumoCanvas> frameCanvas_;
    std::unique_ptr<LumoCanvas> displayCanvas_;  ///< Only on a screen of 16 or 32 bits.
    std::unique_ptr<platform::Movie> movie_;
    std::vector<LumoSize> imageSizes_;  ///< Only in the old format.
};
