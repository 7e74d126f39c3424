#pragma once

#include "engine/scene/LumoDepthSorter.h"
#include "engine/scene/LumoRenderMode.h"
#include "engine/scene/LumoWorld.h"

/// A world that keeps its elements in depth order (by z at first) and gives each viewport a layer renderer.
class LumoSortedWorld : public LumoWorld {
public:
    LumoDepthSorter* GetSorter() final { return &sorter_; }

    /// Sets the render mode of the viewports that the world has now.
    void SetLayerKey(LumoRenderMode mode);

protected:
    std::unique_ptr<LumoLayerRenderer> CreateLayer(LumoViewport& viewport) override;

private:
    LumoDepthSorter sorter_{*this};
};
