#pragma once

#include "engine/window/LumoWinPointerDevice.h"

/// The framework's mouse, which reads in the co-ordinates of the display window. That window stands in the screen's top
/// left corner and the platform maps the host's pointer into it, so there is nothing left to convert.
class QxWinMouse : public LumoWinPointerDevice {};
