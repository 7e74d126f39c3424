#pragma once

#include <cstdint>
#include <optional>

#include "engine/scene/Lumo3DPoint.h"

/// A steady movement, by the frame or by the clock: whichever was set last.
class LumoMotion {
public:
    void SetStepPerFrame(float dx, float dy, float dz) { SetRate({dx, dy, dz}, Pace::PerFrame); }
    void SetSpeedPerSecond(float vx, float vy, float vz) {
        SetRate(Lumo3DPoint{vx, vy, vz} * kSecondsPerMillisecond, Pace::PerMillisecond);
    }

    bool IsMoving() const { return pace_ != Pace::Still; }

    /// The displacement in a frame that took `elapsed` milliseconds, unless that is nothing.
    std::optional<Lumo3DPoint> GetStep(uint32_t elapsed) const {
        const Lumo3DPoint step = pace_ == Pace::PerMillisecond ? rate_ * static_cast<float>(elapsed) : rate_;
        if (step.IsZero()) return std::nullopt;
        return step;
    }

private:
    enum class Pace { Still, PerFrame, PerMillisecond };

    static constexpr float kSecondsPerMillisecond = 0.001F;

    void SetRate(const Lumo3DPoint& rate, Pace pace) {
        pace_ = rate.IsZero() ? Pace::Still : pace;
        rate_ = rate;
    }

    Pace pace_ = Pace::Still;
    Lumo3DPoint rate_;
};
