#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <span>

namespace platform {

/// The number that is stored at `offset` with its least significant byte first. The caller has checked that it is
/// there.
template <class Number>
constexpr Number LoadLittleEndian(std::span<const uint8_t> bytes, size_t offset = 0) {
    assert(offset + sizeof(Number) <= bytes.size());
    std::array<uint8_t, sizeof(Number)> stored{};
    std::copy_n(bytes.data() + offset, stored.size(), stored.begin());
    if constexpr (std::endian::native == std::endian::big) std::ranges::reverse(stored);
    return std::bit_cast<Number>(stored);
}

/// The reverse of `LoadLittleEndian`.
template <class Number>
constexpr void StoreLittleEndian(std::span<uint8_t> bytes, size_t offset, Number number) {
    assert(offset + sizeof(Number) <= bytes.size());
    auto stored = std::bit_cast<std::array<uint8_t, sizeof(Number)>>(number);
    if constexpr (std::endian::native == std::endian::big) std::ranges::reverse(stored);
    std::ranges::copy(stored, bytes.data() + offset);
}

}  // namespace platform
