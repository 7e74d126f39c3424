/*
 * Builds the outlines that are filled and stroked, all as plain lists of points. Arc is the base
 * of the round shapes: Oval squeezes a full one and Capsule joins two halves. Blob and Curve share
 * one spline and differ only at its ends.
 */
#include "sample/art/Shape.h"

#include <algorithm>

namespace sample {
namespace {

/// A Catmull-Rom spline.
Shape Spline(const Shape& points, bool closed) {
    constexpr int kSteps = 8;
    const int count = static_cast<int>(points.size());
    // A closed outline wraps round to the other end, while an open one repeats its end points as
    // neighbours.
    const auto at = [&](int i) { return points[closed ? (i + count) % count : std::clamp(i, 0, count - 1)]; };
    Shape spline;
    for (int i = 0; i < (closed ? count : count - 1); ++i) {
        const Vec a = at(i - 1), b = at(i), c = at(i + 1), d = at(i + 2);
        for (int step = 0; step < kSteps; ++step) {
            const float t = static_cast<float>(step) / kSteps;
            // The segment runs from `b` at t = 0 to `c` at t = 1. The last step stops at 7/8,
            // since `c` is the next segment's first point; an open line has to add its final point
            // itself.
            spline.push_back(b + (c - a + (a * 2 - b * 5 + c * 4 - d + ((b - c) * 3 + d - a) * t) * t) * (t / 2));
        }
    }
    if (!closed) spline.push_back(points.back());
    return spline;
}

}  // namespace

Shape Box(float left, float top, float right, float bottom) {
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

Shape Oval(Vec centre, float radiusX, float radiusY) {
    Shape oval = Arc(centre, radiusX, 0, 2 * kPi);
    for (Vec& point : oval) point.y = centre.y + (point.y - centre.y) * radiusY / radiusX;
    return oval;
}

Shape Arc(Vec centre, float radius, float from, float to) {
    // Larger circles get more corners, but only by the square root: a full circle of radius 4 has
    // 22 steps, one of radius 16 has 41.
    const int steps = 4 + static_cast<int>(std::abs(to - from) * std::sqrt(radius) * 1.5F);
    Shape arc;
    for (int step = 0; step <= steps; ++step)
        arc.push_back(centre + Vec::Polar(from + (to - from) * step / steps, radius));
    return arc;
}

Shape Blob(const Shape& points) { return Spline(points, true); }

Shape Curve(const Shape& points) { return Spline(points, false); }

Shape Capsule(Vec from, float fromRadius, Vec to, float toRadius) {
    // The first half circle goes round the back of `from` and the second round the front of `to`;
    // the edges between them are the straight sides.
    const float side = std::atan2(to.y - from.y, to.x - from.x) + kPi / 2;
    Shape capsule = Arc(from, fromRadius, side, side + kPi);
    for (const Vec point : Arc(to, toRadius, side + kPi, side + 2 * kPi)) capsule.push_back(point);
    return capsule;
}

Shape Turned(Shape shape, float angle, Vec pivot) {
    for (Vec& point : shape) point = point.Turned(angle, pivot);
    return shape;
}

}  // namespace sample
