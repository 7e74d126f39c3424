#include "platform/system/Process.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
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

bool AskForPromptWakes() {
    // The kernel's scheduling attributes in their first form, which every kernel that has the call takes. Its header
    // cannot stand beside the C library's.
    struct Attributes {
        std::uint32_t size = sizeof(Attributes);
        std::uint32_t policy = 0;
        std::uint64_t flags = 0;
        std::int32_t nice = 0;
        std::uint32_t priority = 0;
        std::uint64_t runtime = 0;  ///< For a thread of the ordinary policies, the length of its turn.
        std::uint64_t deadline = 0;
        std::uint64_t period = 0;
    };
    constexpr std::uint64_t kResetOnFork = 0x01;
    // The shortest turn that the scheduler grants. A thread that wakes with a shorter turn than the running one's may
    // take the processor from it at once; a kernel that has no turns of a thread's own ignores it.
    constexpr std::uint64_t kTurnNs = 100'000;

    Attributes attributes;
    if (syscall(SYS_sched_getattr, 0, &attributes, sizeof attributes, 0) != 0) return false;
    if (attributes.policy != SCHED_OTHER && attributes.policy != SCHED_BATCH) return false;
    // With the nice value as it was, since only a privileged thread may lower it.
    attributes.flags &= kResetOnFork;
    attributes.runtime = kTurnNs;
    return syscall(SYS_sched_setattr, 0, &attributes, 0) == 0;
}

Priorities& CurrentPriorities() { return *priorities; }

}  // namespace platform
