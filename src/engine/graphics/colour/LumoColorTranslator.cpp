#include "engine/graphics/colour/LumoColorTranslator.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/graphics/colour/LumoPalette.h"

namespace {

constexpr int kLevels = 16;

/// From some colour to each entry; entries that are not in use are out of reach. The loops over these have a fixed
/// length and no branch, so the compiler runs them on wide lanes.
using Distances = std::array<uint8_t, LumoColorTranslator::kMaxEntries>;

/// Along one channel, from each level of the cube.
std::array<Distances, kLevels> MeasureChannel(std::span<const LumoTranslatorEntry> entries,
                                              uint8_t LumoTranslatorEntry::*channel) {
    std::array<Distances, kLevels> levels;
    for (int level = 0; level < kLevels; ++level) {
        levels[level].fill(UINT8_MAX);
        for (size_t i = 0; i < entries.size(); ++i) levels[level][i] = std::abs(entries[i].*channel / 2 - level);
    }
    return levels;
}

Distances Larger(const Distances& a, const Distances& b) {
    Distances larger;
    for (size_t i = 0; i < larger.size(); ++i) larger[i] = std::max(a[i], b[i]);
    return larger;
}

/// As a scan that begins at `first` and wraps would find it: the first exact match, else the last of the nearest.
/// Stored palettes carry cubes that were built by this rule.
uint8_t NearestEntry(const Distances& distances, uint8_t first) {
    uint8_t least = UINT8_MAX;
    for (const uint8_t distance : distances) least = std::min(least, distance);

    const std::string_view row(reinterpret_cast<const char*>(distances.data()), distances.size());
    const auto wanted = static_cast<char>(least);
    size_t found = least == 0 ? row.find(wanted, first) : row.substr(0, first).rfind(wanted);
    if (found == row.npos) found = least == 0 ? row.find(wanted) : row.rfind(wanted);
    return static_cast<uint8_t>(found);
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
    const auto reds = MeasureChannel(entries, &LumoTranslatorEntry::red);
    const auto greens = MeasureChannel(entries, &LumoTranslatorEntry::green);
    const auto blues = MeasureChannel(entries, &LumoTranslatorEntry::blue);
    uint8_t winner = 0;
    auto cell = cube_.begin();
    for (const Distances& red : reds) {
        for (const Distances& green : greens) {
            const Distances redAndGreen = Larger(red, green);
            for (const Distances& blue : blues) *cell++ = winner = NearestEntry(Larger(redAndGreen, blue), winner);
        }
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
