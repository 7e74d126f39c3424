/*
 * Builds a balanced binary tree over the distinct symbols of a list, and writes both the tree and
 * the codes of its symbols. The tree is never held as nodes: storing it and coding a symbol both
 * halve the same ascending list, so the two must go on splitting in the same way.
 */
#include "sample/writers/CodeTree.h"

#include <stdexcept>

namespace sample {
namespace {

constexpr size_t kSymbolCount = 0x10000;
constexpr uint32_t kEscapeCount = 3;

// Needs at least one symbol. A branch is a 1 and a leaf a 0 with its value, so symbols 2, 5 and 9
// give 1, leaf 2, 1, leaf 5, leaf 9.
template <class WriteLeaf>
void WritePreorder(BitWriter& bits, std::span<const uint16_t> symbols, const WriteLeaf& writeLeaf) {
    bits.WriteBit(symbols.size() > 1);
    if (symbols.size() == 1) return writeLeaf(symbols.front());
    WritePreorder(bits, symbols.first(symbols.size() / 2), writeLeaf);
    WritePreorder(bits, symbols.subspan(symbols.size() / 2), writeLeaf);
}

}  // namespace

CodeTree::CodeTree(std::span<const uint16_t> occurrences) {
    std::vector<uint8_t> occurs;
    for (const uint16_t symbol : occurrences) {
        if (symbol >= occurs.size()) occurs.resize(symbol + 1);
        occurs[symbol] = 1;
    }
    for (size_t symbol = 0; symbol < occurs.size(); ++symbol)
        if (occurs[symbol] != 0) symbols_.push_back(static_cast<uint16_t>(symbol));
    // Decoders disagree about an absent tree, so an empty one gets a leaf.
    if (symbols_.empty()) symbols_.push_back(0);
}

void CodeTree::WriteByteTree(BitWriter& bits) const {
    bits.WriteBit(true);
    WritePreorder(bits, symbols_, [&](uint16_t symbol) { bits.Write(symbol, 8); });
    bits.WriteBit(false);
}

void CodeTree::WriteWordTree(BitWriter& bits) const {
    std::vector<uint16_t> lowBytes;
    std::vector<uint16_t> highBytes;
    for (const uint16_t symbol : symbols_) {
        lowBytes.push_back(symbol & 0xFF);
        highBytes.push_back(symbol >> 8);
    }
    const CodeTree low(lowBytes);
    const CodeTree high(highBytes);

    bits.WriteBit(true);
    low.WriteByteTree(bits);
    high.WriteByteTree(bits);
    // Escapes that name no leaf switch the decoder's cache of recent symbols off.
    for (uint32_t i = 0; i < kEscapeCount; ++i) bits.Write(UnusedSymbol(), 16);
    WritePreorder(bits, symbols_, [&](uint16_t symbol) {
        low.WriteCode(bits, symbol & 0xFF);
        high.WriteCode(bits, symbol >> 8);
    });
    bits.WriteBit(false);
}

// A tree of n leaves has 2n - 1 nodes, so five symbols need 4 * (9 + 3) = 48 bytes.
uint32_t CodeTree::TableSize() const { return 4 * (2 * static_cast<uint32_t>(symbols_.size()) - 1 + kEscapeCount); }

// Of 2, 5 and 9, symbol 5 goes right and then left, which writes a 1 and then a 0. A lone symbol
// takes no bits. The symbol must be in the tree, as the search does not notice an absent one.
void CodeTree::WriteCode(BitWriter& bits, uint16_t symbol) const {
    const uint16_t* first = symbols_.data();
    uint32_t code = 0;
    int length = 0;
    for (size_t count = symbols_.size(); count > 1; ++length) {
        const size_t half = count / 2;
        if (symbol < first[half]) {
            count = half;
        } else {
            code |= 1U << length;
            first += half;
            count -= half;
        }
    }
    bits.Write(code, length);
}

uint16_t CodeTree::UnusedSymbol() const {
    if (symbols_.size() == kSymbolCount) throw std::invalid_argument("the movie leaves no 16-bit symbol unused");
    // The list ascends without repeats, so the first symbol that differs from its index marks a
    // gap: 0, 1, 3 gives 2.
    size_t symbol = 0;
    while (symbol < symbols_.size() && symbols_[symbol] == symbol) ++symbol;
    return static_cast<uint16_t>(symbol);
}

}  // namespace sample
