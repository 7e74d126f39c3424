/*
 * Draws a repeating tile map through a cache canvas for each viewport. `Draw` makes the cache if
 * there is none, brings it up to the scroll position, either whole or by the strips that came into
 * view, and then has the wanted parts copied from it. Changes to the map or its tiles draw nothing
 * themselves: they mark the caches stale or have them released, and the next `Draw` catches up.
 */
#include "engine/scene/LumoTilemapBackground.h"

#include <cassert>
#include <cstdlib>
#include <limits>

#include "engine/core/LumoError.h"
#include "engine/graphics/worlds/LumoCanvas.h"
#include "engine/graphics/worlds/LumoWorldLock.h"
#include "engine/scene/LumoLayerRenderer.h"
#include "engine/scene/LumoTiling.h"
#include "engine/scene/LumoViewport.h"
#include "engine/scene/LumoWorld.h"

namespace {

/// What the plain and the keyed pixmap have in common.
constexpr LumoWorldFlags kCacheWorldFlags = kPixmapWorldFlags & kKeyedPixmapWorldFlags;

constexpr int kMaxTileSize = std::numeric_limits<int16_t>::max();
constexpr int64_t kMaxCellCount = int64_t{1} << 28;

// For a positive step: 100 in steps of 32 gives 131 / 32 * 32 = 128.
int RoundUp(int value, int step) { return (value + step - 1) / step * step; }

LumoSize SizeOf(const LumoCanvas& canvas) { return {canvas.GetWidth(), canvas.GetHeight()}; }

}  // namespace

void LumoTilemapBackground::SetMapSize(int columns, int rows, int tileWidth, int tileHeight) {
    // One bad measure clears all four, which leaves `cells_` empty. `Draw` then returns before it
    // divides by a tile or map size of 0.
    if (std::min({columns, rows, tileWidth, tileHeight}) < 1) columns = rows = tileWidth = tileHeight = 0;
    // The products are taken in 64 bits, so they cannot overflow before the limits are checked.
    // The checks come before any member changes, so a refused size leaves the old map as it was.
    const int64_t cellCount = int64_t{columns} * rows;
    const int64_t extent = std::max(int64_t{columns} * tileWidth, int64_t{rows} * tileHeight);
    if (cellCount > kMaxCellCount || extent > kLumoCoordinateLimit || std::max(tileWidth, tileHeight) > kMaxTileSize)
        throw LumoError(LumoErrorCode::OutOfMemory);

    cells_.assign(static_cast<size_t>(cellCount), nullptr);
    columns_ = columns;
    rows_ = rows;
    tileSize_ = {tileWidth, tileHeight};
    // The caches measure whole tiles of the old size, so they cannot serve the new grid.
    if (GetWorld()) GetWorld()->ReleaseBuffers();
    Invalidate();
}

size_t LumoTilemapBackground::IndexOf(int column, int row) const {
    assert(column >= 0 && column < columns_ && row >= 0 && row < rows_);
    return static_cast<size_t>(row) * columns_ + column;
}

void LumoTilemapBackground::SetTile(int column, int row, LumoTile* tile) {
    cells_[IndexOf(column, row)] = tile;
    // Even one cell makes the whole caches stale, but they are redrawn only in the next `Draw`, so
    // filling a map cell by cell costs no drawing for each.
    InvalidateTiles();
}

void LumoTilemapBackground::InvalidateTiles() {
    if (!GetWorld()) return;
    for (const LumoViewport* viewport : GetWorld()->GetViewports())
        if (LumoLayerRenderer* renderer = viewport->GetRenderer()) renderer->GetBackBuffer().stale = true;
    Invalidate();
}

void LumoTilemapBackground::Draw(LumoGfxWorld& target, std::span<const LumoShortRect> parts, LumoViewport& viewport) {
    if (cells_.empty() || !viewport.GetRenderer() || viewport.GetRect().IsEmpty()) return;
    LumoBackBuffer& cache = viewport.GetRenderer()->GetBackBuffer();
    // The new buffer starts out stale, which leads to `RenderCache` below. If `CreateCache`
    // throws, the buffer is left without a canvas and the next `Draw` tries again.
    if (!cache.canvas) cache = {CreateCache(viewport.GetRect())};

    const Lumo3DPoint& origin = viewport.GetOrigin();
    // The scroll position is wrapped into the map: in a map 320 pixels wide, an origin of -10
    // becomes 310.
    const LumoPoint scroll{LumoModulo(LumoTruncate(origin.x), GetWidth()),
                           LumoModulo(LumoTruncate(origin.y), GetHeight())};
    if (cache.stale)
        RenderCache(cache, scroll);
    else
        ScrollCache(cache, scroll);
    DrawRepeating(*cache.canvas, cache.ringOrigin, target, parts, viewport);
}

/// The view's size in whole tiles. The renderer drops its cache when either size changes.
std::unique_ptr<LumoCanvas> LumoTilemapBackground::CreateCache(const LumoRect& view) const {
    const LumoSize size{RoundUp(view.Width(), tileSize_.width), RoundUp(view.Height(), tileSize_.height)};
    auto canvas = std::make_unique<LumoCanvas>();
    canvas->CreateWorld(kCacheWorldFlags);
    canvas->CreatePixels(size.width, size.height);
    if (SizeOf(*canvas) != size) throw LumoError(LumoErrorCode::OutOfMemory);
    return canvas;
}

void LumoTilemapBackground::RenderCache(LumoBackBuffer& cache, LumoPoint scroll) {
    cache.scroll = scroll;
    // With the cells on the cache's own grid, few of them are cut in two by its edges.
    cache.ringOrigin = {scroll.x % tileSize_.width, scroll.y % tileSize_.height};
    DrawTiles(cache, {0, 0, cache.canvas->GetWidth(), cache.canvas->GetHeight()});
    cache.stale = false;
}

void LumoTilemapBackground::ScrollCache(LumoBackBuffer& cache, LumoPoint scroll) {
    const auto [width, height] = SizeOf(*cache.canvas);
    const int dx = scroll.x - cache.scroll.x;
    const int dy = scroll.y - cache.scroll.y;
    // Beyond one cache size nothing drawn before is still in view. Wrapping can cause this too: a
    // step from 639 to 0 in a map 640 wide gives a dx of -639.
    if (std::abs(dx) > width || std::abs(dy) > height) return RenderCache(cache, scroll);

    cache.scroll = scroll;
    // The ring's origin moves with the scroll position, so pixels that stay in view need no
    // copying. In a cache 128 wide, an origin of 120 and a dx of 20 give 12, and the strip from
    // 108 to 128 is new.
    cache.ringOrigin = {LumoModulo(cache.ringOrigin.x + dx, width), LumoModulo(cache.ringOrigin.y + dy, height)};
    cache.stale = true;  // Until the strips are in, should one of them fail.
    // A distance of 0 gives an empty strip, which `DrawTiles` skips.
    DrawTiles(cache, dx > 0 ? LumoRect{width - dx, 0, width, height} : LumoRect{0, 0, -dx, height});
    DrawTiles(cache, dy > 0 ? LumoRect{0, height - dy, width, height} : LumoRect{0, 0, width, -dy});
    cache.stale = false;
}

/// Brings an area of the cache up to date. It is measured from the scroll position, and so from the ring's origin.
void LumoTilemapBackground::DrawTiles(const LumoBackBuffer& cache, const LumoRect& area) {
    if (area.IsEmpty()) return;
    LumoGfxWorld& ring = *cache.canvas->GetWorld();
    const LumoWorldLock lock(ring);
    const auto from = [](LumoPoint origin, const LumoRect& rect) {
        return LumoPoint{origin.x + rect.left, origin.y + rect.top};
    };

    // The outer cut follows the map's tiles, so each piece lies within one cell.
    LumoForEachGridPiece(area, from(cache.scroll, area), tileSize_, [&](const LumoRect& piece, const LumoRect& inTile) {
        const LumoPoint inMap = from(cache.scroll, piece);
        // The view may run past the map's edge: with 10 columns of 32 pixels, pixel 330 is in
        // column 10, which wraps to 0.
        const int column = inMap.x / tileSize_.width % columns_;
        const int row = inMap.y / tileSize_.height % rows_;
        const LumoTile* tile = GetTile(column, row);
        if (!tile) tile = GetMissingTile(column, row);
        LumoCanvas* picture = tile ? tile->GetCanvas() : nullptr;
        if (!picture) return;

        // The inner cut treats the ring as one big cell, and splits a piece that crosses its edge.
        // With a width of 128, 20 pixels starting at 120 go to 120 to 128 and then 0 to 12.
        LumoForEachGridPiece(inTile, from(cache.ringOrigin, piece), SizeOf(*cache.canvas),
                             [&](const LumoRect& source, const LumoRect& inRing) {
                                 picture->DrawRectTo(ring, source, inRing.left, inRing.top);
                             });
    });
}
