#pragma once

#include <array>
#include <cstdint>

/// Angles are whole numbers of 1/16,384 of a turn.
inline constexpr int kLumoFullTurn = 16384;
inline constexpr int kLumoHalfTurn = kLumoFullTurn / 2;
inline constexpr int kLumoQuarterTurn = kLumoFullTurn / 4;

/// The same direction, from 0 to just below a full turn.
constexpr int LumoReduceAngle(int angle) { return angle & (kLumoFullTurn - 1); }

/// The trigonometry of angle units. Every table has an entry for both ends of its range.
class LumoAngleTables {
public:
    static constexpr int kLastIndex = kLumoFullTurn;

    static const LumoAngleTables& Get();

    float Sine(int angle) const { return sine[LumoReduceAngle(angle)]; }
    float Cosine(int angle) const { return cosine[LumoReduceAngle(angle)]; }

    /// From minus to plus a quarter turn; 0 for anything that is not a sine.
    int ArcSine(float value) const;

    std::array<float, kLastIndex + 1> sine;
    std::array<float, kLastIndex + 1> cosine;
    std::array<int16_t, kLastIndex + 1> halfArcCosine;  ///< Of -1 to 1.
    std::array<int16_t, kLastIndex + 1> arcCosine;      ///< Of -1 to 1.
    std::array<int16_t, kLastIndex + 1> arcSine;        ///< Of 0 to 1.

private:
    LumoAngleTables();
};

/// The angle, from 0 to a full turn, of the vector whose sine and cosine parts are `s` and `c`; 0 when it has none.
int LumoAngleOf(float s, float c);
