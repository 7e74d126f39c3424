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

/// Asks the scheduler to run the calling thread, and those that it starts from then on, as soon as it wakes. Such a
/// thread sleeps until a moment that is due; woken then, it would otherwise wait on a busy processor until the thread
/// that is computing there has used up its turn, 3 ms or more. Its share of the processor stays as it was, so this
/// takes no privileges. False where the kernel cannot be asked.
bool AskForPromptWakes();

/// Raising a priority takes privileges that a game should not have, so the levels are only recorded.
struct Priorities {
    bool processHigh = false;
    bool threadTimeCritical = false;
};
Priorities& CurrentPriorities();

}  // namespace platform
