#pragma once

#include <optional>

#include "sample/art/Painting.h"

namespace sample {

struct HorsePose {
    float head = 0;  ///< -1 grazing, 0 at ease, 1 thrown up.
    float tail = 0;  ///< From -1 to 1; 0 hangs.
    float jaw = 0;   ///< 0 shut, 1 open.
    bool blinking = false;
    std::optional<float> stride{};  ///< How far a trot has come, in strides; none when standing.
};

inline constexpr int kHorseWidth = 248;
inline constexpr int kHorseHeight = 216;
inline constexpr int kHorseGround = 212;  ///< The row that the hooves stand on.

/// A chestnut with a flaxen mane, facing left.
Painting PaintHorse(const HorsePose& pose);

}  // namespace sample
