#pragma once

#include <cstdint>

/// The parameter of `kDisplayModeSetWithSize`.
struct LumoDisplaySize {
    int16_t width = 0;
    int16_t height = 0;
};
