#pragma once

#include "engine/graphics/screen/LumoDirectXFlags.h"

/// Starts the parts that `flags` names and that have not been started yet.
///
/// `kLumoDirectDraw` needs the display window. It replaces the screen device, whose subscribers move to the new one and
/// hear `kScreenDeviceReplaced`; if the new one cannot be made, the old one stays. `kLumoDirectSound` replaces the
/// sound manager.
void LumoInitDirectX(LumoDirectXFlags flags);
