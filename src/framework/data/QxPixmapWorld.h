#pragma once

#include "engine/graphics/worlds/LumoKeyedPixmapWorld.h"

/// The world that the frames of anims and movies are decoded into. Hit tests rely on an 8-bit pixel being compared with
/// the key as a single byte, as every keyed pixmap does. The factory does not know this kind.
class QxPixmapWorld : public LumoKeyedPixmapWorld {};
