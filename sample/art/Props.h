#pragma once

#include "sample/art/Painting.h"

// The small things of the yard that move or can be pressed.
namespace sample {

/// `peck` runs from 0 (upright) to 1 (beak on the ground), `wing` from 0 (folded) to 1 (raised).
Painting PaintHen(float peck, float wing);

/// `swing` runs from -1 to 1.
Painting PaintBell(float swing);

/// `open` runs from 0 to 1.
Painting PaintButterfly(float open);

/// It points to the sunrise.
Painting PaintSignpost();

/// Its tip is the top left corner.
Painting PaintPointer();

}  // namespace sample
