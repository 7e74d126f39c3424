#pragma once

#include <memory>
#include <optional>

#include "engine/graphics/screen/LumoPaletteDriver.h"
#include "platform/drawing/LogicalPalette.h"

/// Shows palettes by realizing them in the display context. A palette of more than 236 colours takes over the desktop's
/// static entries too, until the driver goes.
class LumoWinPaletteDriver : public LumoPaletteDriver {
public:
    LumoWinPaletteDriver();
    ~LumoWinPaletteDriver() override;

    void SetPalette(LumoPalette& palette, uint32_t options = 0) override;
    void GetPalette(LumoPalette& palette) override;
    bool IsPaletteDevice() override;
    std::shared_ptr<platform::LogicalPalette> GetHPalette() override;

    /// Copies the system palette into the palette that `GetHPalette` answers.
    void GetSystemPalette();

private:
    using Handle = std::shared_ptr<platform::LogicalPalette>;

    Handle shown_;
    Handle mirror_;                   ///< Equal to the system palette after each realization.
    std::optional<Handle> replaced_;  ///< What `shown_` replaced in the display context, once it is selected there.
};
