/*
 * Keeps a rotation as three matrix rows and derives from them angles and a velocity for the
 * owner's motion. Setting angles, spinning or choosing an axis speed only flags a change. The
 * per-frame update settles the flags first, so the owner has its new velocity before it is asked
 * for a step.
 */
#include "engine/scene/Lumo3DOrientation.h"

#include <algorithm>

#include "engine/scene/Lumo3DSpin.h"
#include "engine/scene/LumoMotion.h"

namespace {

/// Turns a pair of coordinates, or of matrix rows, in their plane.
template <class T>
void Turn(T& u, T& v, int angle) {
    if (angle == 0) return;
    const LumoAngleTables& tables = LumoAngleTables::Get();
    const float sine = tables.Sine(angle);
    const float cosine = tables.Cosine(angle);
    // Held aside because the next line still needs the old u: with u = 0, v = 5, sine 1 and cosine
    // 0, u becomes 5 and v becomes 0.
    const T turned = u * cosine + v * sine;
    v = v * cosine - u * sine;
    u = turned;
}

template <class T>
void TurnAboutZXY(T& x, T& y, T& z, const Lumo3DAngles& angles) {
    Turn(x, y, angles.c);
    Turn(y, z, angles.a);
    Turn(z, x, angles.b);
}

}  // namespace

Lumo3DPoint Lumo3DOrientation::AxisVector(LumoAxis axis, float length, const Lumo3DAngles& angles) {
    const auto along = [&](LumoAxis other) { return axis == other ? length : 0; };
    Lumo3DPoint vector{along(LumoAxis::X), along(LumoAxis::Y), along(LumoAxis::Z)};
    TurnAboutZXY(vector.x, vector.y, vector.z, angles);
    return vector;
}

void Lumo3DOrientation::SetAngles(int a, int b, int c) {
    rows_ = kIdentity;
    Rotate({a, b, c});
}

void Lumo3DOrientation::SetAxisSpeed(LumoAxis axis, float speed) {
    axis_ = axis;
    speed_ = speed;
    speedChanged_ = true;
}

void Lumo3DOrientation::FromMatrix(Lumo3DAngles& angles, LumoMotion& owner) {
    angles = DeriveAngles();
    active_ = true;
    if (speed_ != 0) Aim(owner, angles);
}

bool Lumo3DOrientation::Update(Lumo3DPoint& point, Lumo3DAngles& angles, LumoMotion& owner, const Lumo3DSpin& spin,
                               uint32_t elapsed) {
    // A speed of 0 reaches the owner only here, as a zero velocity, since `FromMatrix` aims only
    // at other speeds; without this the owner would keep its old velocity.
    if (speedChanged_) Aim(owner, DeriveAngles());
    speedChanged_ = false;

    if (const auto turn = spin.GetStep(elapsed)) Rotate(*turn);
    if (matrixChanged_) FromMatrix(angles, owner);
    matrixChanged_ = false;

    const auto step = owner.GetStep(elapsed);
    if (step) point = point + *step;
    return step.has_value();
}

void Lumo3DOrientation::Rotate(const Lumo3DAngles& angles) {
    TurnAboutZXY(rows_[0], rows_[1], rows_[2], angles);
    matrixChanged_ = true;
}

Lumo3DAngles Lumo3DOrientation::DeriveAngles() const {
    const LumoAngleTables& tables = LumoAngleTables::Get();
    // Rounding over many turns can push an entry just past 1.
    const int a = tables.ArcSine(-std::clamp(rows_[2].y, -1.0F, 1.0F));
    Lumo3DAngles angles;
    // Where this cosine is 0, the four entries read for the other two angles are close to 0 and
    // give no direction, so the remaining turn is taken from row 0 alone.
    if (tables.Cosine(a) != 0)
        angles.Set(a, LumoAngleOf(rows_[2].x, rows_[2].z), -LumoAngleOf(rows_[0].y, rows_[1].y));
    else  // Looking straight up or down, turns about y and z are the same turn.
        angles.Set(a, -LumoAngleOf(rows_[0].z, rows_[0].x), 0);
    return angles;
}

void Lumo3DOrientation::Aim(LumoMotion& owner, const Lumo3DAngles& angles) const {
    const Lumo3DPoint velocity = AxisVector(axis_, speed_, angles);
    owner.SetSpeedPerSecond(velocity.x, velocity.y, velocity.z);
}
