#pragma once

#include <cstdint>

class LumoCanvas;
class LumoDataBase;

/// Names a stored canvas without keeping it in memory.
struct LumoCanvasRef {
    LumoDataBase* database = nullptr;
    int32_t id = 0;

    /// Loads the canvas if need be. It may be purged by the next load.
    LumoCanvas* Resolve() const;
};
