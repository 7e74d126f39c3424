#include "platform/system/Process.h"

#include <cstdio>
#include <cstdlib>

#include "platform/system/ProcessWide.h"

namespace platform {
namespace {

constinit ProcessWide<Priorities> priorities;

}  // namespace

std::filesystem::path ProgramFile() {
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored);
}

// The XDG rules have a relative path in either variable ignored.
std::filesystem::path UserStateFolder() {
    if (const char* folder = std::getenv("XDG_STATE_HOME"); folder && folder[0] == '/') return folder;
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::filesystem::path(home) / ".local/state";
    return {};
}

void DebugOutput(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

Priorities& CurrentPriorities() { return *priorities; }

}  // namespace platform
