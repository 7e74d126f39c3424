/*
 * Does component-wise arithmetic on three floats in constant expressions, where each operator
 * returns a new point and leaves its operands alone.
 */
#pragma once

/// A position or a displacement.
struct Lumo3DPoint {
    float x = 0;
    float y = 0;
    float z = 0;

    // The comparison is exact: -0 counts as zero, while 0.0001 or NaN in one component does not.
    constexpr bool IsZero() const { return x == 0 && y == 0 && z == 0; }

    friend constexpr Lumo3DPoint operator+(const Lumo3DPoint& a, const Lumo3DPoint& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Lumo3DPoint operator-(const Lumo3DPoint& a, const Lumo3DPoint& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Lumo3DPoint operator*(const Lumo3DPoint& a, float scale) {
        return {a.x * scale, a.y * scale, a.z * scale};
    }
    friend constexpr bool operator==(const Lumo3DPoint&, const Lumo3DPoint&) = default;
};
