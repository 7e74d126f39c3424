#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/core/LumoError.h"

namespace fuzz {

/// What a target is given: the bytes for its reader, and behind them one byte that chooses how they are used.
struct Input {
    Input(const uint8_t* data, size_t size)
        : bytes(data, size == 0 ? 0 : size - 1), choices(size == 0 ? 0 : data[size - 1]) {}

    bool Chooses(int bit) const { return (choices >> bit & 1) != 0; }

    std::span<const uint8_t> bytes;
    uint8_t choices;
};

/// Whether an action ran to its end. A LumoError is the right answer to damage; any other exception is a finding.
template <class Action>
bool Survives(const Action& action) {
    try {
        action();
        return true;
    } catch (const LumoError&) {
        return false;
    }
}

/// Makes a finding of what no sanitizer would notice.
inline void Expect(bool condition) {
    if (!condition) std::abort();
}

}  // namespace fuzz
