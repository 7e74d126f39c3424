#pragma once

#include <array>
#include <cstdint>

#include "engine/scene/Lumo3DAngles.h"
#include "engine/scene/Lumo3DPoint.h"

class Lumo3DSpin;
class LumoMotion;

enum class LumoAxis { X, Y, Z };

/// A rotation matrix that flies a viewport like a camera: a spin turns it about its own axes, and it moves along one of
/// them. It takes no part until `FromMatrix` has run.
class Lumo3DOrientation {
public:
    using Matrix = std::array<Lumo3DPoint, 3>;

    /// A vector of `length` along `axis`, turned about z, then x, then y.
    static Lumo3DPoint AxisVector(LumoAxis axis, float length, const Lumo3DAngles& angles);

    bool IsActive() const { return active_; }
    const Matrix& GetMatrix() const { return rows_; }

    /// Rebuilds the matrix: the identity, turned about z by `c`, about x by `a` and about y by `b`.
    void SetAngles(int a, int b, int c);

    /// The speed is in units per second; it reaches the owner's motion with the next `Update`.
    void SetAxisSpeed(LumoAxis axis, float speed);

    /// Derives `angles` from the matrix, aims the owner's motion if there is a speed, and becomes active.
    void FromMatrix(Lumo3DAngles& angles, LumoMotion& owner);

    /// One frame of `elapsed` milliseconds. Returns whether `point` moved.
    bool Update(Lumo3DPoint& point, Lumo3DAngles& angles, LumoMotion& owner, const Lumo3DSpin& spin, uint32_t elapsed);

private:
    static constexpr Matrix kIdentity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

    void Rotate(const Lumo3DAngles& angles);
    Lumo3DAngles DeriveAngles() const;
    void Aim(LumoMotion& owner, const Lumo3DAngles& angles) const;

    Matrix rows_ = kIdentity;
    LumoAxis axis_ = LumoAxis::Z;
    float speed_ = 0;
    bool active_ = false;
    bool speedChanged_ = false;
    bool matrixChanged_ = false;
};
