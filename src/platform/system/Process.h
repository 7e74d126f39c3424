#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

/// The running program's own file; empty when the host does not tell.
std::filesystem::path ProgramFile();

/// Shows text to a developer who watches the program: on standard error.
void DebugOutput(std::string_view text);

/// Raising a priority takes privileges that a game should not have, so the levels are only recorded.
struct Priorities {
    bool processHigh = false;
    bool threadTimeCritical = false;
};
Priorities& CurrentPriorities();

}  // namespace platform
