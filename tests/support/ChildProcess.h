#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// Long enough for anything that should take a moment, under sanitizers on a busy machine.
inline constexpr std::chrono::seconds kPatience{30};

/// Asks again and again, in real time, until the answer is yes; false when `limit` passes first.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience);

/// Another program, run in the test's folder. It is stopped with this object, or with the test program.
class ChildProcess {
public:
    /// `environment` holds "NAME=value" to set a variable and "NAME" to remove one.
    explicit ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t GetId() const { return id_; }
    bool IsRunning();

    /// The exit status, which is 128 plus the signal for a process that one ended; none if it still runs.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit = kPatience);

    /// What it has written so far.
    std::string GetOutput() const;
    std::string GetErrors() const;

private:
    pid_t id_ = 0;
    std::optional<int> status_;
    std::filesystem::path outputFile_;
    std::filesystem::path errorFile_;
};
