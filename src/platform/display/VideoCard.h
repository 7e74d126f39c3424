#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/display/DisplayDriver.h"
#include "platform/display/Surface.h"

namespace platform {

/// An opened driver. A device shares it with its surfaces, which may outlive the device.
struct VideoCard {
    DisplayDriver driver;
    std::size_t videoBytesUsed = 0;
    std::size_t systemBytesUsed = 0;
    bool exclusive = false;

    std::size_t& BytesUsed(SurfaceMemory memory) {
        return memory == SurfaceMemory::Video ? videoBytesUsed : systemBytesUsed;
    }
    std::size_t BytesFree(SurfaceMemory memory) const;
};

/// Who may use the video memory. What a surface put there is gone once the generation has moved on.
struct DisplayTenure {
    static DisplayTenure& Get();

    std::uint64_t generation = 0;
    bool takenAway = false;
};

}  // namespace platform
