/*
 * Turns polygons into pixels, one row at a time. Fill measures how much of each pixel a shape
 * covers, asks the brush for the paint at the pixel's centre and hands it, scaled by the coverage,
 * to Cover, which blends it over what is there. Stroke is broken up into fills and Lay goes
 * through Cover as well, so the order of calls is the order of the layers.
 */
#include "sample/art/Painting.h"

#include <algorithm>

namespace sample {
namespace {

constexpr int kLinesPerRow = 4;

/// Where the edges of a shape cross a horizontal line, from left to right.
void FindCrossings(const Shape& shape, float y, std::vector<float>& crossings) {
    crossings.clear();
    Vec a = shape.back();
    for (const Vec b : shape) {
        // An end that lies on the line counts as above it, so an outline passing through a corner
        // there crosses once. Level edges are skipped, which keeps the divisor from being 0, and a
        // closed outline gives an even number of crossings.
        if ((a.y <= y) != (b.y <= y)) crossings.push_back(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
        a = b;
    }
    std::ranges::sort(crossings);
}

/// The pixels from 0 to `limit` that a shape touches along one axis.
std::pair<int, int> Extent(const Shape& shape, float Vec::*axis, int limit) {
    const auto [low, high] = std::ranges::minmax(shape, {}, axis);
    return {std::clamp(static_cast<int>(low.*axis), 0, limit), std::clamp(static_cast<int>(high.*axis) + 1, 0, limit)};
}

}  // namespace

Paint Mix(Paint from, Paint to, float share) {
    share = std::clamp(share, 0.0F, 1.0F);
    return from * (1 - share) + to * share;
}

Brush Gradient(Vec from, Paint fromPaint, Vec to, Paint toPaint) {
    // Dividing by the squared length makes the dot product 0 at `from` and 1 at `to`: between y 20
    // and y 48 the axis is 1/28 long, so y 34 gives 0.5. The two points must differ.
    const Vec axis = (to - from) * std::pow((to - from).Length(), -2.0F);
    return Brush([=](Vec p) { return Mix(fromPaint, toPaint, (p.x - from.x) * axis.x + (p.y - from.y) * axis.y); });
}

Brush Downwards(float top, Paint topPaint, float bottom, Paint bottomPaint) {
    return Gradient({0, top}, topPaint, {0, bottom}, bottomPaint);
}

Brush Glow(Vec centre, float radius, Paint paint) {
    return Brush([=](Vec p) {
        const float nearness = std::max(0.0F, 1 - (p - centre).Length() / radius);
        return paint * (nearness * nearness);
    });
}

void Painting::Fill(const Shape& shape, const Brush& brush) {
    const auto [left, right] = Extent(shape, &Vec::x, width_);
    const auto [top, bottom] = Extent(shape, &Vec::y, height_);
    std::vector<float> coverage(right - left), crossings;
    for (int y = top; y < bottom; ++y) {
        std::ranges::fill(coverage, 0.0F);
        for (int line = 0; line < kLinesPerRow; ++line) {
            FindCrossings(shape, y + (line + 0.5F) / kLinesPerRow, crossings);
            // The crossings are taken in pairs, so where an outline overlaps itself an even number
            // of times there is a hole.
            for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
                // A span from 2.25 to 4.5 adds 0.75, 1 and 0.5 of a line to the pixels 2, 3 and 4.
                const float from = std::max<float>(crossings[i], left), to = std::min<float>(crossings[i + 1], right);
                for (int x = static_cast<int>(from); from < to && x < to; ++x)
                    coverage[x - left] += (std::min<float>(to, x + 1) - std::max<float>(from, x)) / kLinesPerRow;
            }
        }
        for (int x = left; x < right; ++x)
            if (coverage[x - left] > 0) Cover(x, y, brush.at({x + 0.5F, y + 0.5F}) * coverage[x - left]);
    }
}

void Painting::Stroke(const Shape& line, float fromWidth, float toWidth, const Brush& brush) {
    // The divisor is at least 1 here, since the loop below asks for a radius only when the line
    // has two points or more.
    const auto radius = [&](size_t i) { return std::lerp(fromWidth, toWidth, i / (line.size() - 1.0F)) / 2; };
    for (size_t i = 1; i < line.size(); ++i) Fill(Capsule(line[i - 1], radius(i - 1), line[i], radius(i)), brush);
}

void Painting::Lay(const Painting& other, int left, int top, float opacity) {
    for (int y = std::max(top, 0); y < std::min(top + other.height_, height_); ++y)
        for (int x = std::max(left, 0); x < std::min(left + other.width_, width_); ++x)
            Cover(x, y, other.At(x - left, y - top) * opacity);
}

void Painting::Cover(int x, int y, Paint paint) {
    Paint& pixel = pixels_[y * width_ + x];
    pixel = paint + pixel * (1 - paint.opacity);
}

}  // namespace sample
