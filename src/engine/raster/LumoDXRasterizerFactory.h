#pragma once

#include "engine/raster/LumoRasterizerFactory.h"

/// The factory once DirectX is started. The engine has no Direct3D rasterizer, so it too makes only the software one.
class LumoDXRasterizerFactory final : public LumoRasterizerFactory {};
