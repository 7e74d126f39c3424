#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/display/DisplayDriver.h"
#include "platform/display/Surface.h"

namespace platform {

/// An opened display driver: it sets modes and makes surfaces. When it goes, the desktop gets its mode back.
class DisplayDevice {
public:
    /// Opens the one of `DisplayDrivers` with that identity; null on failure.
    [[nodiscard]] static std::error_code Open(std::optional<int> identity, std::unique_ptr<DisplayDevice>& device);

    ~DisplayDevice();
    DisplayDevice(const DisplayDevice&) = delete;
    DisplayDevice& operator=(const DisplayDevice&) = delete;

    const DisplayDriver& GetDriver() const;
    std::size_t GetFreeVideoMemory() const;

    /// Takes the whole display, system palette included, or shares it with the desktop as at first.
    void SetExclusive(bool exclusive);

    DisplayMode GetMode() const { return DisplayMode::Of(Screen::Get().GetMode()); }

    /// Gives the screen one of the driver's modes, for which the display must be held exclusively. The monitor keeps
    /// its own.
    std::error_code SetMode(int width, int height, int depth);

    /// Null on failure.
    [[nodiscard]] std::error_code CreateSurface(const SurfaceDescription& description,
                                                std::unique_ptr<Surface>& surface);

    /// Null unless the driver describes such a device and it can draw on `target`: hardware needs video memory.
    std::unique_ptr<Device3D> Create3DDevice(Device3DKind kind, const Surface& target) const;

    /// Waits until the next refresh begins.
    void WaitForVerticalBlank() const;

    /// Brings the picture that the user sees up to date at once, as is needed before the host draws over it.
    void FlipToDesktop() const;

private:
    explicit DisplayDevice(const DisplayDriver& driver);

    std::shared_ptr<VideoCard> card_;
    bool modeSet_ = false;
};

}  // namespace platform
