#pragma once

#include <array>
#include <cstdint>

/// The blend level at which the destination stays as it is; at level 0 the source replaces it.
inline constexpr int kLumoMaxBlendLevel = 15;

/// A function of one 5-bit channel, and of two.
using LumoChannelRow = std::array<std::uint8_t, 32>;
using LumoChannelTable = std::array<LumoChannelRow, 32>;

// The compiler fills the tables, so they are ready before any code runs.

/// [level][a][b] = (a * (15 - level) + b * level) / 15: translucency.
extern const std::array<LumoChannelTable, 16> LumoBlendTable16;

/// [level][a][b] = (a * (31 - level) + b * level) / 31: fog.
extern const std::array<LumoChannelTable, 32> LumoBlendTable32;

/// [a][b] = a * b / 32: a channel under a light.
extern const LumoChannelTable LumoScaleTable32;
