#pragma once

#include <cstddef>
#include <cstdint>

/// Run-length packing of pixel rows.
///
/// A packed row is a sequence of items made of units of one size. Each starts with a control c, little-endian: 0 to 127
/// is followed by c + 1 units to copy, -1 to -127 by one unit to repeat 1 - c times, and -128 by nothing. The units
/// themselves are copied as they lie in memory.
namespace LumoPackBits {

/// The values are those of a stored gfx world. With any other, the functions below do nothing and answer 0.
enum class Unit : std::uint8_t { Bits8 = 0, Bits16 = 1, Bits32 = 2 };

/// No literal or run covers more units.
inline constexpr std::size_t kLongestItem = 128;

/// The room that `PackRow` may need for a row.
std::size_t PackedRowBound(std::size_t rowBytes, Unit unit);

/// Packs the whole units of a row and answers the packed length. Both pointers move past what was read and written.
std::size_t PackRow(const std::uint8_t*& source, std::uint8_t*& destination, std::size_t rowBytes, Unit unit);

/// Unpacks one row, reading at most `packedBytes` and writing at most `rowBytes`, and answers whether the data filled
/// it exactly. Both pointers end where reading and writing stopped, also after a failure.
[[nodiscard]] bool UnpackRow(const std::uint8_t*& source, std::uint8_t*& destination, std::size_t packedBytes,
                             std::size_t rowBytes, Unit unit);

}  // namespace LumoPackBits
