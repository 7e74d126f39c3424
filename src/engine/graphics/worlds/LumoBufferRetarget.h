#pragma once

#include "engine/blit/LumoPixelBuffer.h"
#include "engine/core/LumoRetarget.h"

namespace platform {
class DeviceContext;
}

/// How to reach a world: through a device context, through its pixels, both or neither.
struct LumoDrawInfo {
    platform::DeviceContext* context = nullptr;
    const LumoPixelBuffer* buffer = nullptr;
};

/// The base of a gfx world's retarget.
struct LumoBufferRetarget : LumoRetarget {
    using LumoRetarget::LumoRetarget;

    LumoDrawInfo drawInfo;
};
