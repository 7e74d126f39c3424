#pragma once

#include <cmath>
#include <numbers>
#include <vector>

namespace sample {

inline constexpr float kPi = std::numbers::pi_v<float>;

constexpr float Degrees(float degrees) { return degrees * kPi / 180; }

/// A point or a direction; y grows downwards, so positive angles turn clockwise.
struct Vec {
    float x = 0;
    float y = 0;

    static Vec Polar(float angle, float length) { return {length * std::cos(angle), length * std::sin(angle)}; }

    Vec operator+(Vec other) const { return {x + other.x, y + other.y}; }
    Vec operator-(Vec other) const { return {x - other.x, y - other.y}; }
    Vec operator*(float factor) const { return {x * factor, y * factor}; }
    float Length() const { return std::sqrt(x * x + y * y); }

    Vec Turned(float angle, Vec pivot) const {
        return pivot + Polar(angle, x - pivot.x) + Polar(angle + kPi / 2, y - pivot.y);
    }
};

/// The corners of a polygon, or the points of a line.
using Shape = std::vector<Vec>;

Shape Box(float left, float top, float right, float bottom);
Shape Oval(Vec centre, float radiusX, float radiusY);
inline Shape Disc(Vec centre, float radius) { return Oval(centre, radius, radius); }
Shape Arc(Vec centre, float radius, float from, float to);

/// A rounded outline, and a rounded line, through the given points.
Shape Blob(const Shape& points);
Shape Curve(const Shape& points);

/// Two discs and what lies between them.
Shape Capsule(Vec from, float fromRadius, Vec to, float toRadius);

Shape Turned(Shape shape, float angle, Vec pivot);

}  // namespace sample
