#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

/// The number formats of the textured pipeline. Every conversion and division truncates toward zero, every sum wraps
/// in 32 bits, and none of them traps or is undefined, whatever it is given.
namespace textured {

/// What is interpolated over a polygon. Gouraud members go on from `kLight` with each `LightChannel`, which the fixed
/// underlying type makes values of the enumeration too.
enum Quantity : int { kU, kV, kInvW, kZ, kLight };
enum LightChannel { kDiffuseRed, kDiffuseGreen, kDiffuseBlue, kSpecularRed, kSpecularGreen, kSpecularBlue };

inline constexpr int kLightChannels = 6;
inline constexpr int kPerspectiveQuantities = kLight;
inline constexpr int kGouraudQuantities = kLight + kLightChannels;

// Fraction bits.
inline constexpr int kTextureBits = 23;  ///< u and v on an edge or a span: texels times 1/w.
inline constexpr int kInvWBits = 30;
inline constexpr int kDepthBits = 32;
inline constexpr int kLevelBits = 16;  ///< A Gouraud light level.
inline constexpr int kTexelBits = 20;  ///< A texel column or row, after the perspective divide.

/// A z-buffer entry holds the top 16 bits of a depth.
inline constexpr int kDepthToEntryShift = 16;

/// `value` with `fractionBits` fraction bits; 0 for what is not a number or too large to have low bits. An edge's
/// set-up waits on its conversions rather than on this test: on Zen 3, with each function starting a 64-byte line,
/// leaving the tests and `ToCell`'s clamps out of the edges of fans whose vertices all lay well within both limits, a
/// fifth of the set-up's instructions, made 50-pixel triangles 0.96 to 1.01 of the time at 256 bits over eight runs,
/// and flat 32-bit ones 2% slower at 128.
inline int64_t ToFixed(double value, int fractionBits) {
    const double scaled = value * static_cast<double>(int64_t{1} << fractionBits);
    return std::abs(scaled) < 0x1p62 ? static_cast<int64_t>(scaled) : 0;
}

/// The column or row of a position. Positions far outside any target are brought nearer, so that lengths fit an int.
/// As `std::clamp`, by value. GCC 12 still compiles the clamp to two compares and branches, which `AddRows` leaves out
/// where the edges stay near.
inline int ToCell(double position) {
    constexpr double kFarthest = 0x1p24;
    return static_cast<int>(std::min(std::max(position, -kFarthest), kFarthest));
}

/// As `std::clamp`, but by value: the reference that it returns would send its operands through memory.
constexpr int Clamp(int value, int low, int high) { return value < low ? low : high < value ? high : value; }

/// A fixed-point value that changes by equal steps, down an edge or along a span.
struct Ramp {
    uint32_t value;
    uint32_t step;

    uint32_t At(int steps) const { return value + step * static_cast<uint32_t>(steps); }
};

/// Divides several integers by one count at the price of a single division. Dividing by 0 gives 0.
class Divisor {
public:
    /// An exact quotient may come out of two roundings a hair low, and would then lose a whole unit. This factor
    /// outweighs both, yet with a dividend of up to 48 bits is too small to lift any other quotient to the next
    /// integer.
    static constexpr double kBias = 1 + 0x1p-50;

    /// Divides each time: on Zen 3, taking the reciprocals of the counts below 256 from a table, which left the divider
    /// to an edge's x step, made flat 50-pixel triangles no quicker (1 to 3.6% slower, the same beside the peer).
    explicit Divisor(int count) : reciprocal_(count == 0 ? 0 : kBias / count) {}

    int64_t Divide(int64_t dividend) const { return static_cast<int64_t>(static_cast<double>(dividend) * reciprocal_); }
    /// What `Divide` multiplies by, for lanes that divide several dividends at once.
    double GetReciprocal() const { return reciprocal_; }

    /// The ramp that spreads a change over the count.
    Ramp Spread(int64_t start, int64_t change) const {
        return {static_cast<uint32_t>(start), static_cast<uint32_t>(Divide(change))};
    }

private:
    double reciprocal_;
};

}  // namespace textured
