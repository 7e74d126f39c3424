#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "framework/anim/QxAnimHeader.h"
#include "sample/writers/Bytes.h"

namespace sample {

/// An anim is described by the very record that the framework reads it into:
///
///     const Anim gate{.defaultDuration = 80, .sequences = {
///         {.loops = true, .frames = Frames(1, 4)},
///         {.depth = 20, .frames = {{.image = 5, .events = {.playSound = "creak"}},
///                                  {.image = 6, .events = {.stop = true}}}},
///     }};
using Anim = QxAnimHeader;

/// Frames without events that show the images from `first` to `last`.
std::vector<Anim::Frame> Frames(int first, int last);

/// A header in format 2. When `anim.images` is empty, every image that a frame shows stands at (0, 0).
Bytes WriteAnimHeader(const Anim& anim);

struct ImageRange {
    int32_t first = 0;
    int32_t last = 0;
};

/// A header in format 1, with one sequence for each range.
Bytes WriteFormat1AnimHeader(std::initializer_list<ImageRange> sequences);

/// The part of a movie frame, from its top left, that belongs to an image.
struct ImageSize {
    int16_t width = 0;
    int16_t height = 0;
};

/// The images of an anim as a movie, such as `EncodeMovie` gives.
struct AnimMovie {
    AnimMovie(Bytes movie) : bytes(std::move(movie)) {}

    /// In the old format, which adds a size for each image.
    AnimMovie(Bytes movie, std::vector<ImageSize> sizes) : bytes(std::move(movie)), imageSizes(std::move(sizes)) {}

    Bytes bytes;
    std::optional<std::vector<ImageSize>> imageSizes;
};

/// The frame-information table of an old-format movie, which is also the body of an 'SMKI' chunk.
Bytes WriteImageSizes(std::span<const ImageSize> sizes);

/// The body of a 'QxA2' chunk: the header and the movie together.
Bytes WriteMovieAnim(const Anim& anim, const AnimMovie& movie);

}  // namespace sample
