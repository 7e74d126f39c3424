#pragma once

#include <cstdint>

namespace platform {

struct MemoryStatus {
    int loadPercent = 0;             ///< The share of physical memory in use.
    uint64_t availablePhysical = 0;  ///< In bytes, as is the next.
    uint64_t availablePageFile = 0;
};

/// All zero when the host does not tell.
MemoryStatus GetMemoryStatus();

}  // namespace platform
