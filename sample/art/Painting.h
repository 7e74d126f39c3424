#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "sample/art/Shape.h"

namespace sample {

/// Channels from 0 to 1, the colours already multiplied by the opacity.
struct Paint {
    float red = 0;
    float green = 0;
    float blue = 0;
    float opacity = 0;

    Paint operator*(float factor) const { return {red * factor, green * factor, blue * factor, opacity * factor}; }
    Paint operator+(Paint other) const {
        return {red + other.red, green + other.green, blue + other.blue, opacity + other.opacity};
    }
};

/// From 0xRRGGBB.
constexpr Paint Rgb(uint32_t code, float opacity = 1) {
    const auto channel = [&](int shift) { return static_cast<float>(code >> shift & 0xFF) / 255 * opacity; };
    return {channel(16), channel(8), channel(0), opacity};
}

/// `share`, held between 0 and 1, of the way from one paint to the other.
Paint Mix(Paint from, Paint to, float share);

/// The paint for each point of a shape.
struct Brush {
    Brush(Paint paint) : at([paint](Vec) { return paint; }) {}
    explicit Brush(std::function<Paint(Vec)> function) : at(std::move(function)) {}

    std::function<Paint(Vec)> at;
};

Brush Gradient(Vec from, Paint fromPaint, Vec to, Paint toPaint);
Brush Downwards(float top, Paint topPaint, float bottom, Paint bottomPaint);
/// Fades to nothing at the radius.
Brush Glow(Vec centre, float radius, Paint paint);

/// A true-colour picture, clear at first, on which shapes are laid with smooth edges.
class Painting {
public:
    Painting(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    Paint At(int x, int y) const { return pixels_[y * width_ + x]; }

    void Fill(const Shape& shape, const Brush& brush);
    /// A line with round ends, whose width changes evenly along it.
    void Stroke(const Shape& line, float fromWidth, float toWidth, const Brush& brush);
    void Stroke(const Shape& line, float width, const Brush& brush) { Stroke(line, width, width, brush); }
    /// Lays another painting over this one.
    void Lay(const Painting& other, int left, int top, float opacity = 1);

private:
    void Cover(int x, int y, Paint paint);

    int width_;
    int height_;
    std::vector<Paint> pixels_;
};

}  // namespace sample
