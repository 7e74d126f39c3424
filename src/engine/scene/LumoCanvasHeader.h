#pragma once

#include <memory>
#include <optional>

#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/colour/LumoRGBColor.h"
#include "engine/graphics/worlds/LumoWorldFlags.h"
#include "engine/stream/LumoStreamable.h"

/// What a stored canvas says about itself ahead of its pixels: how a scene learns the palette of its background before
/// it loads any picture.
class LumoCanvasHeader : public LumoStreamable {
public:
    /// Reads from the start of a canvas's body and goes back there. The tags are not checked.
    void Read(LumoStream& stream) override;

    LumoWorldFlags worldFlags = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    int rowBytes = 0;
    int packingUnit = 0;
    int8_t keyForm = 0;  ///< As in `LumoWorldRecordHeader`.
    std::optional<LumoRGBColor> keyColor;
    std::unique_ptr<LumoPalette> palette;  ///< For the reader to take.
};
