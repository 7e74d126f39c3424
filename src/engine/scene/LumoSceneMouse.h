#pragma once

#include <cstdint>

#include "engine/core/LumoRect.h"
#include "engine/window/LumoEvent.h"

class LumoCanvas;
class LumoElement;
class LumoViewport;

enum class LumoHit { Nothing = 0, Background = 1, ElementWithCanvas = 2, ElementWithoutCanvas = 4 };

/// A mouse button event in a scene: the parameter of `kElementQuery`, which fills in what was hit, and then of
/// `kScenePress` or `kSceneRelease`.
struct LumoSceneMouse {
    LumoHit hit = LumoHit::Nothing;
    LumoViewport* viewport = nullptr;  ///< The one whose renderer answered.
    LumoElement* element = nullptr;
    LumoCanvas* canvas = nullptr;  ///< The element's.
    LumoPoint viewPoint{};         ///< View-relative once there is a viewport; until then the same as `scenePoint`.
    LumoPoint scenePoint{};
    uint16_t modifiers = 0;
    LumoEventKind kind{};

    bool IsLeftPress() const { return kind == LumoEventKind::LeftButtonDown; }
};
