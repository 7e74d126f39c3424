#pragma once

#include <span>

#include "engine/raster/Lumo3DVertex.h"
#include "engine/raster/textured/TexturedSpanBatch.h"

/// Draws the triangles (0, i, i + 1) of `fan` with the batch's member and context, and leaves the vertices' u and v in
/// texels times 1/w.
///
/// A triangle covers the rows from its top's to the one above its bottom's, and on each row the columns from its left
/// edge's to the one before its right edge's. What falls outside the target is left out. A fan with an x or a y that is
/// not finite draws nothing. Nothing is allocated.
void TexturedFanSetup(TexturedSpanBatch& batch, std::span<Lumo3DVertex> fan);
