#pragma once

#include <cstdint>
#include <random>

namespace sample {

/// The same numbers with every standard library, which the library's distributions do not promise.
class Dice {
public:
    explicit Dice(uint32_t seed) : engine_(seed) {}

    float Between(float low, float high) {
        return low + (high - low) * static_cast<float>(engine_() >> 8) / static_cast<float>(1 << 24);
    }

private:
    std::mt19937 engine_;
};

}  // namespace sample
