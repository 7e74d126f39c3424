/*
 * Starts a program with fork and exec, sends its standard output and error to two files in the
 * current folder, and learns of its end by polling. Everything the child needs is built before the
 * fork. `IsRunning` is the one place that reaps the process and fills `status_`; `WaitForExit` and
 * the destructor both work through it.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "support/Files.h"

using namespace std::chrono_literals;

namespace {

constexpr int kCannotRun = 127;
constexpr int kSignalBase = 128;

std::string_view NameOf(std::string_view variable) { return variable.substr(0, variable.find('=')); }

// Changes apply in order, so the last one for a name wins. "A=" differs from its own name and sets
// an empty value, while a plain "A" only removes.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) variables.emplace_back(*variable);
    for (const std::string& change : changes) {
        std::erase_if(variables, [&](const std::string& variable) { return NameOf(variable) == NameOf(change); });
        if (change != NameOf(change)) variables.push_back(change);
    }
    return variables;
}

// The pointers borrow from `texts`, which must outlive them. The null at the end is how exec finds
// the length.
std::vector<char*> Pointers(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        // The condition is asked before the time is checked, so even a limit of zero asks once.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
    static std::atomic<int> count = 0;
    const std::string name = "child-" + std::to_string(++count);
    // Absolute, so that the output can still be read after the current folder changes.
    outputFile_ = std::filesystem::absolute(name + ".out");
    errorFile_ = std::filesystem::absolute(name + ".err");
    const std::vector<std::string> variables = EnvironmentWith(environment);
    const std::vector<char*> arguments = Pointers(command), variablePointers = Pointers(variables);

    id_ = fork();
    if (id_ < 0) throw std::runtime_error("cannot start " + command.front());
    if (id_ > 0) return;
    // The test program may have threads, so nothing is allocated from here on.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The copy made by `dup2` does not inherit O_CLOEXEC, so only the standard descriptor survives
    // the exec.
    dup2(open(outputFile_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600), STDOUT_FILENO);
    dup2(open(errorFile_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600), STDERR_FILENO);
    execvpe(arguments.front(), arguments.data(), variablePointers.data());
    // Reached only when exec fails. `_exit` skips the exit handlers and stream buffers copied from
    // the parent.
    _exit(kCannotRun);
}

ChildProcess::~ChildProcess() {
    // SIGKILL follows only if the process outlasts SIGTERM by five seconds.
    for (const int signal : {SIGTERM, SIGKILL}) {
        if (!IsRunning()) return;
        kill(id_, signal);
        WaitForExit(5s);
    }
}

bool ChildProcess::IsRunning() {
    int status = 0;
    // Once reaped, the process must not be waited for again, as its id may be reused. An end by
    // SIGKILL, 9, gives 137.
    if (!status_ && waitpid(id_, &status, WNOHANG) == id_)
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : kSignalBase + WTERMSIG(status);
    return !status_;
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
    Eventually([this] { return !IsRunning(); }, limit);
    return status_;
}

std::string ChildProcess::GetOutput() const { return ReadText(outputFile_); }

std::string ChildProcess::GetErrors() const { return ReadText(errorFile_); }
