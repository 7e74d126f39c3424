#include "platform/system/MemoryStatus.h"

#include <fstream>
#include <limits>
#include <string>

namespace platform {

MemoryStatus GetMemoryStatus() {
    // Only this file counts the cache that the kernel would give up as available.
    std::ifstream report("/proc/meminfo");
    MemoryStatus status;
    uint64_t total = 0;
    std::string name;
    for (uint64_t kibibytes = 0; report >> name >> kibibytes;) {
        const uint64_t bytes = kibibytes * 1024;
        if (name == "MemTotal:") total = bytes;
        if (name == "MemAvailable:") status.availablePhysical = bytes;
        if (name == "SwapFree:") status.availablePageFile = bytes;
        report.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    if (total > status.availablePhysical)
        status.loadPercent = static_cast<int>((total - status.availablePhysical) * 100 / total);
    return status;
}

}  // namespace platform
