#include "platform/system/Process.h"

#include <cstdio>

#include "platform/system/ProcessWide.h"

namespace platform {
namespace {

constinit ProcessWide<Priorities> priorities;

}  // namespace

std::filesystem::path ProgramFile() {
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored);
}

void DebugOutput(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

Priorities& CurrentPriorities() { return *priorities; }

}  // namespace platform
