/*
 * Turns rows of 8-, 16- or 32-bit units into runs and literals and back. `PackRow` and `UnpackRow`
 * pick the unit type through `WithUnit` and hand whole units to `Pack` or `Unpack`. `Pack` walks
 * the row once and checks no room, so the destination must have it beforehand, in the size that
 * `PackedRowBound` gives. `Unpack` compares each item with what is left of input and row before it
 * copies.
 */
#include "engine/blit/LumoPackBits.h"

#include <cstring>
#include <type_traits>

#include "engine/blit/LumoUnaligned.h"

namespace LumoPackBits {
namespace {

// Read as a run it would give 1 + 128 = 129 units, one over `kLongestItem`, so this control stands
// alone.
constexpr int kNothing = -128;

/// So many equal units end a literal. At the start of one, two are enough.
constexpr std::size_t kShortestRunInLiteral = 6;

/// Calls `function` with a value of the unit's type.
template <class Result, class Function>
Result WithUnit(Unit unit, Function function) {
    switch (unit) {
        case Unit::Bits8: return function(std::int8_t{});
        case Unit::Bits16: return function(std::int16_t{});
        case Unit::Bits32: return function(std::int32_t{});
    }
    return {};
}

/// The pending units are those of the row from `start` on, so no buffer holds them.
template <class T>
std::uint8_t* Pack(const std::uint8_t* row, std::size_t count, std::uint8_t* out) {
    const auto at = [row](std::size_t index) { return LumoLoadUnaligned<T>(row + index * sizeof(T)); };
    // The control takes up a whole unit, so an item's length stays a multiple of the unit size: a
    // 16-bit literal of 3 units takes 8 bytes.
    const auto write = [row, &out](int control, std::size_t first, std::size_t units) {
        LumoStoreUnaligned(out, static_cast<T>(control));
        std::memcpy(out + sizeof(T), row + first * sizeof(T), units * sizeof(T));
        out += (1 + units) * sizeof(T);
    };
    const auto writeLiteral = [&](std::size_t begin, std::size_t end) {
        write(static_cast<int>(end - begin) - 1, begin, end - begin);
    };
    const auto writeRun = [&](std::size_t begin, std::size_t end) {
        write(1 - static_cast<int>(end - begin), begin, 1);
    };

    // Units before `start` are written, and those from `runStart` up to `next` are equal. With A B
    // B B B B B, the sixth B sends out A as a literal with control 0 and opens a run, which ends
    // with control -5.
    std::size_t start = 0;
    std::size_t runStart = 0;
    bool inRun = false;
    for (std::size_t next = 1; next < count; ++next) {
        const bool repeats = at(next) == at(next - 1);
        if (inRun) {
            if (repeats && next - runStart < kLongestItem) continue;
            writeRun(runStart, next);
            start = runStart = next;
            inRun = false;
        } else if (next - start == kLongestItem) {
            // A full literal goes out even if the unit at `next` repeats the one before, and that
            // unit begins the next item.
            writeLiteral(start, next);
            start = runStart = next;
        } else if (!repeats) {
            runStart = next;
        } else if (runStart == start || next + 1 - runStart >= kShortestRunInLiteral) {
            if (runStart > start) writeLiteral(start, runStart);
            inRun = true;
        }
    }
    if (inRun)
        writeRun(runStart, count);
    else if (count > 0)
        writeLiteral(start, count);
    return out;
}

template <class T>
bool Unpack(const std::uint8_t*& in, std::uint8_t*& out, std::size_t available, std::size_t remaining) {
    // Of a 32-bit control only the low half counts.
    using Control = std::conditional_t<sizeof(T) == 1, std::int8_t, std::int16_t>;
    while (remaining > 0) {
        if (available-- == 0) return false;
        const int control = LumoLoadUnaligned<Control>(in);  // NOLINT(bugprone-signed-char-misuse): it is signed.
        in += sizeof(T);
        // An 8-bit control cannot fail this, but a 16-bit one can hold 500, more than an item may
        // cover.
        if (control < kNothing || control >= static_cast<int>(kLongestItem)) return false;
        if (control == kNothing) continue;

        const bool isRun = control < 0;
        const auto produced = static_cast<std::size_t>(isRun ? 1 - control : 1 + control);
        const std::size_t consumed = isRun ? 1 : produced;
        // Checked before copying, so a refused item writes nothing and leaves `in` just past its
        // control.
        if (consumed > available || produced > remaining) return false;
        if (isRun) {
            const T unit = LumoLoadUnaligned<T>(in);
            std::uint8_t* const run = out;
            for (std::size_t i = 0; i < produced; ++i) LumoStoreUnaligned(run + i * sizeof(T), unit);
        } else {
            std::memcpy(out, in, produced * sizeof(T));
        }
        in += consumed * sizeof(T);
        out += produced * sizeof(T);
        available -= consumed;
        remaining -= produced;
    }
    return true;
}

}  // namespace

// For 300 bytes of 16-bit units this gives 300 + 3 * 2 = 306.
std::size_t PackedRowBound(std::size_t rowBytes, Unit unit) {
    // Every row gets by with one control for each 128 bytes or part of them.
    return WithUnit<std::size_t>(
        unit, [&](auto value) { return rowBytes + (rowBytes + kLongestItem - 1) / kLongestItem * sizeof value; });
}

std::size_t PackRow(const std::uint8_t*& source, std::uint8_t*& destination, std::size_t rowBytes, Unit unit) {
    return WithUnit<std::size_t>(unit, [&]<class T>(T) {
        // A tail shorter than a unit is neither packed nor skipped: of 5 bytes at 16 bits,
        // `source` moves 4.
        const std::size_t count = rowBytes / sizeof(T);
        const std::uint8_t* const begin = destination;
        destination = Pack<T>(source, count, destination);
        source += count * sizeof(T);
        return static_cast<std::size_t>(destination - begin);
    });
}

bool UnpackRow(const std::uint8_t*& source, std::uint8_t*& destination, std::size_t packedBytes, std::size_t rowBytes,
               Unit unit) {
    return WithUnit<bool>(unit, [&]<class T>(T) {
        return Unpack<T>(source, destination, packedBytes / sizeof(T), rowBytes / sizeof(T));
    });
}

}  // namespace LumoPackBits
