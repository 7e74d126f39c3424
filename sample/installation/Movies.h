#pragma once

#include <vector>

#include "sample/writers/MovieEncoder.h"
#include "sample/writers/Picture.h"

namespace sample {

/// A silent movie of pictures that have one size and one palette.
inline MovieSource MovieOf(std::vector<Picture> pictures) {
    MovieSource movie{.width = pictures.front().width, .height = pictures.front().height};
    for (size_t i = 0; const platform::Color colour : pictures.front().palette)
        movie.palettes[0][i++] = {colour.red, colour.green, colour.blue};
    for (Picture& picture : pictures) movie.frames.push_back(std::move(picture.pixels));
    return movie;
}

}  // namespace sample
