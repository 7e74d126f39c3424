/*
 * Turns a background's change into a full redraw of its world, or into nothing without one.
 */
#include "engine/scene/LumoBackground.h"

#include "engine/scene/LumoWorld.h"

void LumoBackground::Invalidate() const {
    if (world_) world_->InvalidateAll();
}
