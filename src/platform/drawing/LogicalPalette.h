#pragma once

#include <span>
#include <vector>

#include "platform/drawing/Color.h"

namespace platform {

inline constexpr int kMaxPaletteSize = 256;

/// Up to 256 colours that a device context can select. Contexts share it (`std::shared_ptr`), so that it outlives its
/// maker while it is still selected, and they see every later change of its entries.
class LogicalPalette {
public:
    /// Keeps the first 256 colours. The size never changes afterwards.
    explicit LogicalPalette(std::span<const Color> colors);

    /// The 256 colours that the system palette starts with, and that a context uses while it has selected no palette.
    static std::span<const Color> GetDefaultEntries();

    std::span<const Color> GetEntries() const { return entries_; }

    /// Replaces entries from `first` on, as many as fit. The screen follows when the palette is next realized.
    void SetEntries(int first, std::span<const Color> colors);

    int GetNearestIndex(Color color) const { return FindNearest(entries_, color); }

private:
    std::vector<Color> entries_;
};

}  // namespace platform
