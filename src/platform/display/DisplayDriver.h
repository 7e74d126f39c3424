#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Device3D.h"
#include "platform/drawing/Screen.h"

namespace platform {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int depth = 0;
    ChannelMasks masks;

    static DisplayMode Of(const ScreenMode& mode) {
        return {mode.width, mode.height, mode.GetDepth(), GetChannelMasks(mode.format)};
    }
};

/// A graphics card as a `DisplayDevice` finds it. Every one of them shows on the one `Screen`.
struct DisplayDriver {
    /// The layer's own card: 640x480, 800x600 and 1024x768 at 8, 16 and 32 bits, with a blitter and no 3-D.
    DisplayDriver();

    std::string description = "Primary Display Driver";
    std::optional<int> identity;  ///< None for the primary display.
    std::vector<DisplayMode> modes;
    std::vector<Device3DDescription> devices3D;
    bool opens = true;
    bool hardwareBlitter = true;
    bool offers3D = true;  ///< Whether it can be asked for 3-D devices at all.
    bool flips = true;
    std::uint32_t flipMs = 0;  ///< How long a flip stays pending.

    /// Bytes for surfaces. The frame buffer counts against the video memory, but always fits.
    std::size_t videoMemory = 64 << 20;
    std::size_t systemMemory = std::numeric_limits<std::size_t>::max();
};

/// The machine's cards, at first only the layer's own. A test may describe another machine here; a device keeps the
/// description that it was opened with.
std::vector<DisplayDriver>& DisplayDrivers();

/// Does what another program's taking the display would: every surface in video memory is lost with its pixels, and
/// cannot be restored before `GiveDisplayBack`.
void TakeDisplayAway();
void GiveDisplayBack();

}  // namespace platform
