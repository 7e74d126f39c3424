/*
 * Fills the channel lookup tables at compile time by running one formula over every pair of 5-bit
 * values.
 */
#include "engine/blit/LumoBlendTables.h"

#include <cstddef>

namespace {

template <class Function>
constexpr LumoChannelTable Tabulate(Function function) {
    LumoChannelTable table{};
    for (std::size_t a = 0; a < table.size(); ++a) {
        std::uint8_t* const row = table[a].data();
        for (std::size_t b = 0; b < std::tuple_size_v<LumoChannelRow>; ++b)
            row[b] = static_cast<std::uint8_t>(function(a, b));
    }
    return table;
}

template <std::size_t levels>
constexpr std::array<LumoChannelTable, levels> LumoBuildBlendTables() {
    // The top level is also the divisor, so the two weights add up to it and no result passes 31:
    // with 16 levels, level 5 mixes 31 and 0 to 31 * 10 / 15 = 20.
    constexpr std::size_t kTop = levels - 1;
    std::array<LumoChannelTable, levels> tables{};
    for (std::size_t level = 0; level < levels; ++level)
        tables[level] =
            Tabulate([level](std::size_t a, std::size_t b) { return (a * (kTop - level) + b * level) / kTop; });
    return tables;
}

}  // namespace

constinit const std::array<LumoChannelTable, 16> LumoBlendTable16 = LumoBuildBlendTables<16>();
constinit const std::array<LumoChannelTable, 32> LumoBlendTable32 = LumoBuildBlendTables<32>();
// Dividing by 32 rounds down even at the top: 31 * 31 / 32 = 30.
constinit const LumoChannelTable LumoScaleTable32 = Tabulate([](std::size_t a, std::size_t b) { return a * b / 32; });
