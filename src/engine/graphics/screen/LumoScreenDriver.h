#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/LumoString.h"

struct LumoScreenDriver;

/// A display mode that a driver offers.
struct LumoVideoMode {
    // Bits of `flags`.
    static constexpr uint16_t kDrawable = 1;  ///< The engine can draw in its pixel format.
    static constexpr uint16_t kSwitchable = 2;
    static constexpr uint16_t kPalettized = 4;

    uint16_t flags = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    const LumoScreenDriver* driver = nullptr;
};

/// A display driver and its modes.
struct LumoScreenDriver {
    // Bits of `kind`.
    static constexpr uint16_t kHardware3D = 1;
    static constexpr uint16_t kPrimaryDisplay = 2;
    static constexpr uint16_t kHardwareBlitter = 4;
    static constexpr uint16_t kDirectDraw = 8;

    LumoString name;
    uint16_t kind = 0;
    std::vector<LumoVideoMode> modes;
    std::optional<int> identity;  ///< The platform's name for a secondary display; none for the primary one.
};
