#pragma once

#include <array>
#include <span>

#include "platform/drawing/LogicalPalette.h"

namespace platform {

/// The 256 colours of the 8-bit surfaces that share it. While the primary surface has it, it is what the screen shows.
class SurfacePalette {
public:
    /// Entries past `colors` are black.
    explicit SurfacePalette(std::span<const Color> colors = {}) { SetEntries(0, colors); }
    SurfacePalette(const SurfacePalette&) = delete;
    SurfacePalette& operator=(const SurfacePalette&) = delete;

    std::span<const Color> GetEntries() const { return entries_; }

    /// Replaces entries from `first` on, as many as fit.
    void SetEntries(int first, std::span<const Color> colors);

private:
    friend class Surface;

    std::array<Color, kMaxPaletteSize> entries_;
    int primaries_ = 0;  ///< How many primary surfaces have it.
};

}  // namespace platform
