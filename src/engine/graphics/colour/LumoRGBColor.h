/*
 * Converts colours between the engine's 16-bit channels and the platform's 8-bit ones. Both
 * directions go through one widening and one narrowing function, so the scale is applied in a
 * single place.
 */
#pragma once

#include <cstdint>

#include "platform/drawing/Color.h"

class LumoStream;

/// A colour of three 16-bit channels. An 8-bit value v is held as v x 257, so that 255 is full intensity.
struct LumoRGBColor {
    static constexpr int kByteScale = 257;

    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;

    static constexpr LumoRGBColor FromBytes(uint8_t r, uint8_t g, uint8_t b) { return {Widen(r), Widen(g), Widen(b)}; }
    static constexpr LumoRGBColor From(platform::Color color) { return FromBytes(color.red, color.green, color.blue); }

    constexpr platform::Color ToPlatform() const { return {Red(), Green(), Blue()}; }

    constexpr uint8_t Red() const { return Narrow(red); }
    constexpr uint8_t Green() const { return Narrow(green); }
    constexpr uint8_t Blue() const { return Narrow(blue); }

    constexpr void SetRed(uint8_t value) { red = Widen(value); }
    constexpr void SetGreen(uint8_t value) { green = Widen(value); }
    constexpr void SetBlue(uint8_t value) { blue = Widen(value); }

    /// The stored form: the three channels in order.
    static LumoRGBColor ReadFrom(LumoStream& stream);
    void WriteTo(LumoStream& stream) const;

    // Compares the full 16 bits, so two colours that narrow to the same bytes can still be
    // unequal.
    friend constexpr bool operator==(const LumoRGBColor&, const LumoRGBColor&) = default;

private:
    static constexpr uint16_t Widen(uint8_t value) { return static_cast<uint16_t>(value * kByteScale); }
    // Rounds down, so a channel that is no multiple of 257 loses its remainder: 4660 gives 18, and
    // widening 18 gives 4626. A widened byte comes back exactly.
    static constexpr uint8_t Narrow(uint16_t channel) { return static_cast<uint8_t>(channel / kByteScale); }
};

inline constexpr LumoRGBColor kLumoBlack{0, 0, 0};
inline constexpr LumoRGBColor kLumoWhite{0xFFFF, 0xFFFF, 0xFFFF};
