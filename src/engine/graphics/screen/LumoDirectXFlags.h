#pragma once

#include <cstdint>

using LumoDirectXFlags = uint32_t;

inline constexpr LumoDirectXFlags kLumoDirectSound = 1;
inline constexpr LumoDirectXFlags kLumoDirectDraw = 2;

/// The parts that `LumoInitDirectX` has started.
LumoDirectXFlags LumoGetDirectXFlags();
void LumoAddDirectXFlags(LumoDirectXFlags flags);
