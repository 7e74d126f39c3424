/*
 * Builds the 256 default colours at compile time and fills palettes whose size is fixed when they
 * are made. The constructor sets the size first and then goes through SetEntries, which drops
 * whatever does not fit.
 */
#include "platform/drawing/LogicalPalette.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

/// The desktop's twenty colours at the two ends; between them a cube of six levels a channel, and greys. No two are
/// alike.
constexpr std::array<Color, kMaxPaletteSize> MakeDefaultEntries() {
    constexpr Color kFirst[] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
                                {128, 0, 128}, {0, 128, 128}, {192, 192, 192}, {192, 224, 192}, {160, 192, 224}};
    constexpr Color kLast[] = {{255, 248, 240}, {160, 160, 160}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},
                               {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, kWhite};
    constexpr int kCubeLevels = 6;
    constexpr int kGreys = 28;
    // The levels are 0, 51, 102, 153, 204 and 255.
    const auto level = [](int step) { return static_cast<std::uint8_t>(step * 255 / (kCubeLevels - 1)); };

    std::array<Color, kMaxPaletteSize> entries;
    auto next = std::ranges::copy(kFirst, entries.begin()).out;
    for (int cell = 0; cell < kCubeLevels * kCubeLevels * kCubeLevels; ++cell) {
        const Color color{level(cell / kCubeLevels / kCubeLevels), level(cell / kCubeLevels % kCubeLevels),
                          level(cell % kCubeLevels)};
        // Black is in kFirst, and seven corners of the cube are in kLast, so 208 of the 216 cells
        // remain. With 28 greys and the 20 fixed colours that makes exactly 256; a change to any
        // of these lists must keep the sum.
        if (color != kBlack && std::ranges::count(kLast, color) == 0) *next++ = color;
    }
    for (int step = 1; step <= kGreys; ++step) {
        // Dividing by one more than the count keeps the greys off black and white: they run from 8
        // to 246.
        const auto grey = static_cast<std::uint8_t>(step * 255 / (kGreys + 1));
        *next++ = {grey, grey, grey};
    }
    std::ranges::copy(kLast, next);
    return entries;
}

constexpr auto kDefaultEntries = MakeDefaultEntries();

}  // namespace

LogicalPalette::LogicalPalette(std::span<const Color> colors)
    : entries_(std::min<std::size_t>(colors.size(), kMaxPaletteSize)) {
    SetEntries(0, colors);
}

std::span<const Color> LogicalPalette::GetDefaultEntries() { return kDefaultEntries; }

void LogicalPalette::SetEntries(int first, std::span<const Color> colors) {
    // A start outside the palette drops the whole call; on an empty palette that is any start.
    if (first < 0 || first >= std::ssize(entries_)) return;
    std::copy_n(colors.begin(), std::min(std::ssize(colors), std::ssize(entries_) - first), entries_.begin() + first);
}

}  // namespace platform
