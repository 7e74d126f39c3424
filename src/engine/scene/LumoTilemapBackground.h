#pragma once

#include <memory>
#include <vector>

#include "engine/scene/LumoCanvasBackground.h"
#include "engine/scene/LumoCoordinates.h"
#include "engine/scene/LumoObjectList.h"
#include "engine/scene/LumoTile.h"

struct LumoBackBuffer;

/// An endlessly repeating grid of tiles. Each viewport's renderer keeps a ring-shaped cache of what is in view, so that
/// scrolling draws only the strips that enter. The map is also the list that owns the tiles linked into it.
///
/// Tiles are meant to be opaque and to fill their cells: any pixel that they leave out keeps what the cache held.
class LumoTilemapBackground : public LumoCanvasBackground, public LumoObjectList<LumoTile> {
public:
    /// Makes a grid of empty cells. With any measure below 1 the map draws nothing. A size beyond the range of world
    /// coordinates, or tiles larger than any canvas, are `LumoErrorCode::OutOfMemory`.
    void SetMapSize(int columns, int rows, int tileWidth, int tileHeight);

    /// The cell must exist. It does not own the tile, which must live for as long as it is there.
    void SetTile(int column, int row, LumoTile* tile);
    LumoTile* GetTile(int column, int row) const { return cells_[IndexOf(column, row)]; }

    /// Has every viewport draw its cache afresh, after the picture of a tile has changed.
    void InvalidateTiles();

    void Draw(LumoGfxWorld& target, std::span<const LumoShortRect> parts, LumoViewport& viewport) override;
    int GetWidth() const override { return columns_ * tileSize_.width; }
    int GetHeight() const override { return rows_ * tileSize_.height; }

protected:
    /// Asked whenever an empty cell is to be drawn.
    virtual LumoTile* GetMissingTile(int /*column*/, int /*row*/) { return nullptr; }

private:
    size_t IndexOf(int column, int row) const;
    std::unique_ptr<LumoCanvas> CreateCache(const LumoRect& view) const;
    void RenderCache(LumoBackBuffer& cache, LumoPoint scroll);
    void ScrollCache(LumoBackBuffer& cache, LumoPoint scroll);
    void DrawTiles(const LumoBackBuffer& cache, const LumoRect& area);

    std::vector<LumoTile*> cells_;  ///< Row after row.
    int columns_ = 0;
    int rows_ = 0;
    LumoSize tileSize_;
};
