#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

/// The value stack of a script: untyped cells that hold a number, or a word in their low half. Misuse is logged and
/// survived: a push onto a full stack is dropped, and a pop from an empty one gives 0.
class QxScriptStack {
public:
    static constexpr size_t kCapacity = 30;

    void PushFloat(float number) { Push(std::bit_cast<uint32_t>(number)); }
    void PushWord(int16_t word) { Push(static_cast<uint16_t>(word)); }
    float PopFloat() { return std::bit_cast<float>(Pop()); }
    int16_t PopWord() { return static_cast<int16_t>(Pop()); }

    /// The overflows and underflows since the last call.
    int TakeFaultCount();

private:
    void Push(uint32_t cell);
    uint32_t Pop();

    std::array<uint32_t, kCapacity> cells_{};
    size_t count_ = 0;
    int faultCount_ = 0;
};
