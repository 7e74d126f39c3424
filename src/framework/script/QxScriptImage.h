#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "framework/script/QxScriptSymbol.h"

/// The checked contents of an 'SCR ' chunk, which is little-endian throughout:
///
///     i32 compiler version, i32 offset of the symbol table
///     the code: 16-bit opcodes and their inline operands, up to the symbol table
///     i32 symbol count, and for each symbol: i32 index, i32 kind, i32 length, the name
struct QxScriptImage {
    static constexpr int32_t kVersion = 5;
    static constexpr size_t kCodeStart = 8;

    /// Logs why, and gives nothing, when the version is wrong or the symbol table is not sound. The code is checked
    /// only as it runs, because a jump takes its address from the stack.
    static std::optional<QxScriptImage> Parse(std::span<const uint8_t> chunk);

    /// The chunk up to its symbol table, so that an address is an index. It stays the caller's.
    std::span<const uint8_t> code;

    /// By index.
    std::vector<QxScriptSymbol> symbols;
};
