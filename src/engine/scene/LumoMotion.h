#pragma once

#include <cstdint>
#include <optional>

#include "engine/scene/Lumo3DPoint.h"

/// A steady movement, by the frame or by the clock: whichever was set last.
class LumoMotion {
public:
    void SetStepPerFrame(float dx, float dy, float dz) {
        rate_ = {dx, dy, dz};
        timed_ = false;
    }

    void SetSpeedPerSecond(float vx, float vy, float vz) {
        rate_ = Lumo3DPoint{vx, vy, vz} * kSecondsPerMillisecond;
        timed_ = true;
    }

    bool IsMoving() const { return !rate_.IsZero(); }

    /// The displacement in a frame that took `elapsed` milliseconds, unless that is nothing.
    std::optional<Lumo3DPoint> GetStep(uint32_t elapsed) const {
        const Lumo3DPoint step = timed_ ? rate_ * static_cast<float>(elapsed) : rate_;
        if (step.IsZero()) return std::nullopt;
        return step;
    }

private:
    static constexpr float kSecondsPerMillisecond = 0.001F;

    Lumo3DPoint rate_;  ///< Per millisecond when timed, else per frame.
    bool timed_ = false;
};
