/*
 * Converts the engine's rectangle to the platform's, edge for edge.
 */
#pragma once

#include "engine/core/LumoRect.h"
#include "platform/drawing/Geometry.h"

constexpr platform::Rect ToPlatform(const LumoRect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }
