#pragma once

#include "engine/graphics/screen/LumoWinPaletteDriver.h"

class LumoDXScreenDevice;

/// Shows palettes through the palette of the screen device's surfaces.
class LumoDXPaletteDriver : public LumoWinPaletteDriver {
public:
    explicit LumoDXPaletteDriver(LumoDXScreenDevice& device);

    /// Without `kKeepFirstEntry`, index 0 is shown black. A full palette gets that only by trading places with a black
    /// last entry; a smaller one loses its first colour.
    void SetPalette(LumoPalette& palette, uint32_t options = 0) override;
    void GetPalette(LumoPalette& palette) override;

private:
    LumoDXScreenDevice& device_;
};
