#pragma once

#include <optional>

#include "sample/art/Painting.h"
#include "sample/writers/Picture.h"

namespace sample {

/// Chooses one scene's palette and turns its paintings into pictures of that palette. The palette has black, the key
/// and white where a scene must have them, and six bits to a channel, so that it passes through a movie unchanged.
class Quantizer {
public:
    explicit Quantizer(const std::vector<const Painting*>& paintings);

    const Palette& GetPalette() const { return palette_; }

    /// What is more clear than opaque gets the key's index.
    Picture Reduce(const Painting& painting);

private:
    uint8_t Nearest(uint32_t cell);

    Palette palette_{};
    std::vector<std::optional<uint8_t>> nearest_;  // For each cell of the colour cube, once it was asked for.
};

}  // namespace sample
