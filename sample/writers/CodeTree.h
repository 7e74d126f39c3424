#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sample/writers/BitWriter.h"

namespace sample {

/// A prefix code over the symbols that occur, as a Smacker movie stores it. The tree is balanced, which keeps every
/// code within the length that decoders take.
class CodeTree {
public:
    explicit CodeTree(std::span<const uint16_t> occurrences);

    /// Stores a tree whose symbols are bytes.
    void WriteByteTree(BitWriter& bits) const;
    /// Stores a tree of 16-bit symbols, behind the two byte trees that spell its leaves.
    void WriteWordTree(BitWriter& bits) const;
    /// The room that a decoder needs for a word tree.
    uint32_t TableSize() const;

    /// Writes the code of a symbol that occurred.
    void WriteCode(BitWriter& bits, uint16_t symbol) const;

private:
    uint16_t UnusedSymbol() const;

    /// Ascending. Each branch gives the first half of its symbols to bit 0.
    std::vector<uint16_t> symbols_;
};

}  // namespace sample
