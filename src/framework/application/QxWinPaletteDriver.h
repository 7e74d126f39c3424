#pragma once

#include <array>
#include <memory>

#include "engine/graphics/screen/LumoPaletteDriver.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Screen.h"

/// The palette driver that takes the whole system palette of an 8-bit desktop for the game: entry 0 stays black, entry
/// 255 white, and the 254 between them follow the palettes shown. The desktop gets its colours back at the end.
class QxWinPaletteDriver : public LumoPaletteDriver {
public:
    QxWinPaletteDriver();
    ~QxWinPaletteDriver() override;

    /// An empty palette changes nothing; a short one leaves the entries past its end as they are.
    void SetPalette(LumoPalette& palette, uint32_t options = 0) override;
    void GetPalette(LumoPalette& palette) override;
    bool IsPaletteDevice() override;
    std::shared_ptr<platform::LogicalPalette> GetHPalette() override;

    /// Brings the driver's idea of the screen's colours up to date.
    void GetSystemPalette();

private:
    platform::DeviceContext& display_;  ///< That of the screen device which owns the driver.
    std::array<platform::Color, platform::kSystemColorCount> savedSystemColors_;
    std::shared_ptr<platform::LogicalPalette> shown_;
    std::shared_ptr<platform::LogicalPalette> mirror_;    ///< The system palette as of the last realization.
    std::shared_ptr<platform::LogicalPalette> previous_;  ///< What `shown_` replaced in the display context.
};
