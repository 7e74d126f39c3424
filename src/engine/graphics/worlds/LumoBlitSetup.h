#pragma once

#include <optional>

#include "engine/blit/LumoBlit.h"
#include "engine/core/LumoScope.h"
#include "engine/graphics/worlds/LumoWorldLock.h"

/// Holds for a scope what a software draw into a world needs: the world's colour tables and 16-bit layout, and the
/// pixels of the mask.
class LumoBlitSetup {
public:
    LumoBlitSetup(LumoGfxWorld& destination, LumoGfxWorld* mask, int blendMode, int blendLevel);

    const LumoBlitOptions& GetOptions() const { return options_; }

private:
    LumoScopedValue<bool> layout_;
    std::optional<LumoPixelLock> maskLock_;
    LumoPixelBuffer maskPixels_;
    LumoBlitOptions options_;
};
