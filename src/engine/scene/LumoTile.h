#pragma once

#include "engine/scene/LumoCanvasSlot.h"
#include "engine/scene/LumoObjectList.h"

/// The picture of any number of cells of a tile map.
class LumoTile {
public:
    explicit LumoTile(LumoCanvas* canvas = nullptr) { canvas_.Attach(canvas); }
    virtual ~LumoTile() = default;

    /// The list, usually the map's own, owns the tile from then on.
    void LinkToList(LumoObjectList<LumoTile>& list) { entry_.Link(list, *this); }
    void Unlink() { entry_.Unlink(); }

    /// See `LumoCanvasSlot`. A map that shows the tile already needs `InvalidateTiles`.
    void SetCanvas(LumoCanvas* canvas) { canvas_.Attach(canvas); }
    void SetCanvasRef(const LumoCanvasRef& reference) { canvas_.Refer(reference); }
    LumoCanvas* GetCanvas() const { return canvas_.Get(); }

private:
    LumoObjectList<LumoTile>::Entry entry_;
    LumoCanvasSlot canvas_;
};
