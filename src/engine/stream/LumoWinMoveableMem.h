#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/LumoRetarget.h"

struct LumoMemRetarget : LumoRetarget {
    LumoMemRetarget() : LumoRetarget(LumoRetargetType::Memory) {}

    std::vector<uint8_t> bytes;
};

/// A block of memory that may move when it is resized. New bytes are zero; memory that cannot be had is OutOfMemory.
class LumoWinMoveableMem {
public:
    explicit LumoWinMoveableMem(uint32_t size = 0) { Resize(size); }

    uint32_t GetSize() const { return static_cast<uint32_t>(retarget_.bytes.size()); }
    /// Not while the block is locked.
    void Resize(uint32_t size);

    /// The address of the bytes, which stay there until the matching Unlock.
    uint8_t* Lock();
    void Unlock();

    /// The bytes, for a use that ends before the next Resize.
    std::span<uint8_t> GetBytes() { return retarget_.bytes; }
    std::span<const uint8_t> GetBytes() const { return retarget_.bytes; }

private:
    LumoMemRetarget retarget_;
    int32_t lockCount_ = 0;
};
