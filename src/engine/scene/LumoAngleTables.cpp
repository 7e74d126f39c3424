#include "engine/scene/LumoAngleTables.h"

#include <cmath>

namespace {

// A turn is taken as 6.28318, a little short. That puts the inverse functions just above the whole angles that they
// should give, so truncation finds those; the quarter turns of sine and cosine are set by hand in exchange.
constexpr long double kRadiansPerUnit = 0.000383494873046875;
constexpr long double kUnitsPerRadian = 2607.5967901603967;

int16_t ToUnits(long double radians) { return static_cast<int16_t>(radians * kUnitsPerRadian); }

}  // namespace

LumoAngleTables::LumoAngleTables() {
    for (int i = 0; i <= kLastIndex; ++i) {
        const long double fraction = static_cast<long double>(i) / kLastIndex;
        const long double radians = std::acos(2 * fraction - 1);
        sine[i] = static_cast<float>(std::sin(i * kRadiansPerUnit));
        cosine[i] = static_cast<float>(std::cos(i * kRadiansPerUnit));
        halfArcCosine[i] = ToUnits(radians / 2);
        arcCosine[i] = ToUnits(radians);
        arcSine[i] = ToUnits(std::asin(fraction));
    }
    constexpr float kQuarterSines[] = {0, 1, 0, -1, 0, 1};
    for (int quarter = 0, angle = 0; angle <= kLumoFullTurn; ++quarter, angle += kLumoQuarterTurn) {
        sine[angle] = kQuarterSines[quarter];
        cosine[angle] = kQuarterSines[quarter + 1];
    }
}

const LumoAngleTables& LumoAngleTables::Get() {
    static const LumoAngleTables tables;
    return tables;
}

int LumoAngleTables::ArcSine(float value) const {
    const float magnitude = std::abs(value);
    if (std::isnan(magnitude) || magnitude > 1) return 0;
    const int angle = arcSine[static_cast<int>(magnitude * kLastIndex)];
    return value < 0 ? -angle : angle;
}

int LumoAngleOf(float s, float c) {
    // cos 2t = 2 cos^2 t - 1, so half the arc-cosine yields the angle without a square root.
    const double cSquared = double{c} * c;
    const double share = cSquared / (cSquared + double{s} * s);
    if (std::isnan(share)) return 0;
    const int acute = LumoAngleTables::Get().halfArcCosine[static_cast<int>(share * LumoAngleTables::kLastIndex)];
    if (c >= 0) return s >= 0 ? acute : kLumoFullTurn - acute;
    return s >= 0 ? kLumoHalfTurn - acute : kLumoHalfTurn + acute;
}
