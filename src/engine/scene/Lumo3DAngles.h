#pragma once

#include "engine/scene/LumoAngleTables.h"

/// Turns about the x, y and z axes, in angle units.
struct Lumo3DAngles {
    int a = 0;
    int b = 0;
    int c = 0;

    /// Stores each angle reduced to one turn.
    constexpr void Set(int aboutX, int aboutY, int aboutZ) {
        *this = {LumoReduceAngle(aboutX), LumoReduceAngle(aboutY), LumoReduceAngle(aboutZ)};
    }
    constexpr bool IsZero() const { return a == 0 && b == 0 && c == 0; }

    friend constexpr bool operator==(const Lumo3DAngles&, const Lumo3DAngles&) = default;
};
