#pragma once

#include <cstdint>
#include <memory>

namespace platform {
class LogicalPalette;
}

class LumoPalette;

/// Puts palettes on an 8-bit screen and reads the screen's palette back. On deeper screens a driver does nothing.
class LumoPaletteDriver {
public:
    /// An option of `SetPalette`: show entry 0 as it is, where a driver would make it black.
    static constexpr uint32_t kKeepFirstEntry = 1;

    LumoPaletteDriver() = default;
    LumoPaletteDriver(const LumoPaletteDriver&) = delete;
    LumoPaletteDriver& operator=(const LumoPaletteDriver&) = delete;
    virtual ~LumoPaletteDriver() = default;

    /// Shows the palette, which ends with the colours it came with.
    virtual void SetPalette(LumoPalette& /*palette*/, uint32_t /*options*/ = 0) {}

    /// Fills the palette with the screen's colours.
    virtual void GetPalette(LumoPalette& /*palette*/) {}

    virtual bool IsPaletteDevice() { return false; }

    /// The platform palette that stands for the screen's colours in a device context, or none.
    virtual std::shared_ptr<platform::LogicalPalette> GetHPalette() { return nullptr; }

    /// Whether the driver only loads colours, and leaves realizing them to someone else.
    bool IsPaletteOnly() const { return paletteOnly_; }

protected:
    bool paletteOnly_ = false;
};
