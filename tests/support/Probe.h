#pragma once

#include <functional>

#include "engine/scene/LumoCanvasElement.h"

/// An element as a game would write one: it counts the frames of its world, may act in each, and says nothing of its
/// stillness, unless it is told to answer as a class that knows what its `UpdateFrame` does.
struct Probe : LumoCanvasElement {
    using LumoCanvasElement::LumoCanvasElement;

    uint32_t GetStillTime() const override {
        return knowsItsStillness ? GetMotionStillTime() : LumoCanvasElement::GetStillTime();
    }

    void UpdateFrame() override {
        LumoCanvasElement::UpdateFrame();
        ++frames;
        if (onFrame) onFrame();
    }

    int frames = 0;
    bool knowsItsStillness = false;
    std::function<void()> onFrame;
};
