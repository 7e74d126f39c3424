/*
 * Reckons free memory from the driver's totals and the bytes in use, and holds the process's one
 * display tenure.
 */
#include "platform/display/VideoCard.h"

#include <algorithm>

#include "platform/system/ProcessWide.h"

namespace platform {
namespace {

constinit ProcessWide<DisplayTenure> tenure;

}  // namespace

std::size_t VideoCard::BytesFree(SurfaceMemory memory) const {
    if (memory == SurfaceMemory::System) return driver.systemMemory - systemBytesUsed;
    const Bitmap& frame = Screen::Get().GetFrameBuffer();
    const std::size_t used = videoBytesUsed + static_cast<std::size_t>(frame.GetRowBytes()) * frame.GetHeight();
    // The cap keeps the unsigned difference from wrapping: 10 used of 8 gives 0.
    return driver.videoMemory - std::min(used, driver.videoMemory);
}

DisplayTenure& DisplayTenure::Get() { return *tenure; }

}  // namespace platform
