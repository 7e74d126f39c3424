#pragma once

#include "engine/graphics/colour/LumoRGBColor.h"

/// One corner of a `Lumo3DElement`, already projected to the screen.
struct Lumo3DVertex {
    float x = 0;  ///< In pixels of the drawing area.
    float y = 0;
    float z = 0;                         ///< In [0, 1); smaller is nearer.
    LumoRGBColor diffuse = kLumoWhite;   ///< Scales the texel.
    LumoRGBColor specular = kLumoBlack;  ///< Is added to the scaled texel.
    float u = 0;                         ///< 0 to 1 across the texture, which repeats beyond.
    float v = 0;
    float invW = 1;  ///< The perspective weight 1/w, in [2^-21, 2).
};
