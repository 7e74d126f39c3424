#include "engine/graphics/colour/LumoColorTranslator.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "engine/graphics/colour/LumoPalette.h"

namespace {

/// The entry nearest to a cell of the cube. The scan begins at `first` and wraps; the first exact match wins, else the
/// last of the nearest. Stored palettes carry cubes that were built by this rule.
int NearestEntry(std::span<const LumoTranslatorEntry> entries, int first, int red, int green, int blue) {
    const int count = static_cast<int>(entries.size());
    int best = first;
    int bestDistance = INT_MAX;
    for (int i = first; i < first + count && bestDistance != 0; ++i) {
        const int index = i < count ? i : i - count;
        const LumoTranslatorEntry& entry = entries[index];
        const int distance = std::max(
            {std::abs(entry.red / 2 - red), std::abs(entry.green / 2 - green), std::abs(entry.blue / 2 - blue)});
        if (distance <= bestDistance) {
            best = index;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

void LumoColorTranslator::BuildFromPalette(const LumoPalette& palette) {
    count_ = palette.GetCount();
    for (int i = 0; i < count_; ++i) SetTranslatorEntry(i, palette.GetEntry(i));
}

void LumoColorTranslator::SetTranslatorEntry(int index, const LumoRGBColor& color) {
    const auto topFiveBits = [](uint16_t channel) { return static_cast<uint8_t>(channel >> 11); };
    entries_[index] = {topFiveBits(color.red), topFiveBits(color.green), topFiveBits(color.blue)};
    stale_ = true;
}

void LumoColorTranslator::SwapEntries(uint8_t a, uint8_t b) {
    std::swap(entries_[a], entries_[b]);
    for (uint8_t& cell : cube_) cell = cell == a ? b : cell == b ? a : cell;
    Expand();
}

void LumoColorTranslator::BuildInverseTable() {
    stale_ = false;
    if (count_ == 0) return;
    const auto entries = std::span(entries_).first(count_);
    int winner = 0;
    for (int cell = 0; cell < kCubeSize; ++cell) {
        winner = NearestEntry(entries, winner, cell >> 8, cell >> 4 & 15, cell & 15);
        cube_[cell] = static_cast<uint8_t>(winner);
    }
    Expand();
}

void LumoColorTranslator::Expand() {
    for (int color = 0; color < kTable555Size; ++color)
        table555_[color] = cube_[(color >> 11) << 8 | (color >> 6 & 15) << 4 | (color >> 1 & 15)];
}

void LumoColorTranslator::SetInverseCube(const Cube& cube) {
    cube_ = cube;
    Expand();
    stale_ = false;
}

void LumoColorTranslator::CopyTranslatorFrom(const LumoColorTranslator& other) {
    count_ = other.count_;
    entries_ = other.entries_;
    stale_ = other.stale_;
    if (stale_) return;
    cube_ = other.cube_;
    table555_ = other.table555_;
}
