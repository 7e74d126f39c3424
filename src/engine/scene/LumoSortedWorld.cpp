/*
 * Passes a render mode on to the renderers of the current viewports, and makes the layer renderer
 * that ties a viewport to this world.
 */
#include "engine/scene/LumoSortedWorld.h"

#include "engine/scene/LumoLayerRenderer.h"
#include "engine/scene/LumoViewport.h"

void LumoSortedWorld::SetLayerKey(LumoRenderMode mode) {
    for (const LumoViewport* viewport : GetViewports())
        if (LumoLayerRenderer* renderer = viewport->GetRenderer()) renderer->SetMode(mode);
}

std::unique_ptr<LumoLayerRenderer> LumoSortedWorld::CreateLayer(LumoViewport& viewport) {
    return std::make_unique<LumoLayerRenderer>(*this, viewport);
}
