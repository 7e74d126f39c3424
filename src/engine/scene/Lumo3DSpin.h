#pragma once

#include <cstdint>
#include <optional>

#include "engine/scene/Lumo3DAngles.h"
#include "engine/scene/LumoMotion.h"

/// A steady turning, in angle units by the frame or by the clock: whichever was set last.
class Lumo3DSpin {
public:
    void SetStepPerFrame(int16_t a, int16_t b, int16_t c) { motion_.SetStepPerFrame(a, b, c); }
    void SetSpeedPerSecond(float a, float b, float c) { motion_.SetSpeedPerSecond(a, b, c); }

    /// The turns in a frame that took `elapsed` milliseconds, unless they are nothing. Fractions of a unit are lost.
    std::optional<Lumo3DAngles> GetStep(uint32_t elapsed) const;
    bool IsTurning() const { return motion_.IsMoving(); }

private:
    LumoMotion motion_;
};
