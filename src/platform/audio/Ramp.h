#pragma once

#include <algorithm>
#include <cstdint>

namespace platform {

/// A gain on its way from `from` to `to` by equal steps, one a frame, the last of which is taken `length` frames after
/// the start. Each frame first takes its step and then reads the gain, so the first frame after a change already moves.
struct Ramp {
    float from = 1;
    float to = 1;
    uint32_t length = 1;
    uint32_t taken = 1;

    /// Already at `gain`.
    static Ramp Steady(float gain) { return {.from = gain, .to = gain}; }

    bool IsSteady() const { return taken == length; }
    float Gain() const { return to - (to - from) * static_cast<float>(length - taken) / static_cast<float>(length); }
    void Take(uint64_t steps) { taken = static_cast<uint32_t>(std::min<uint64_t>(length, taken + steps)); }
    /// From wherever the gain is now, also halfway to an earlier goal.
    void Towards(float goal, uint32_t frames) { *this = {.from = Gain(), .to = goal, .length = frames, .taken = 0}; }
};

}  // namespace platform
