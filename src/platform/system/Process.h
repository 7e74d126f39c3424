#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

/// The running program's own file; empty when the host does not tell.
std::filesystem::path ProgramFile();

/// Where a user's programs keep what they write for themselves, such as logs: $XDG_STATE_HOME, else ~/.local/state;
/// empty when neither is known.
std::filesystem::path UserStateFolder();

/// Shows text to a developer who watches the program: on standard error.
void DebugOutput(std::string_view text);

/// Raising a priority takes privileges that a game should not have, so the levels are only recorded.
struct Priorities {
    bool processHigh = false;
    bool threadTimeCritical = false;
};
Priorities& CurrentPriorities();

}  // namespace platform
