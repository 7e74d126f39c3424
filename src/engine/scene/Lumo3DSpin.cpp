/*
 * Cuts the motion's exact step down to whole angle units, and reports no step when that leaves
 * nothing on all three axes.
 */
#include "engine/scene/Lumo3DSpin.h"

#include "engine/scene/LumoCoordinates.h"

std::optional<Lumo3DAngles> Lumo3DSpin::GetStep(uint32_t elapsed) const {
    const std::optional<Lumo3DPoint> exact = motion_.GetStep(elapsed);
    if (!exact) return std::nullopt;
    // Wrapping at 16 bits drops only whole turns.
    const auto units = [](float value) { return static_cast<int16_t>(LumoTruncate(value)); };
    const Lumo3DAngles step{units(exact->x), units(exact->y), units(exact->z)};
    // A step of 0.4 units on each axis ends here.
    if (step.IsZero()) return std::nullopt;
    return step;
}
