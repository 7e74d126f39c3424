#include "platform/system/FileDialog.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/system/File.h"

namespace platform {
namespace {

/// Each text is the value of one option, so none can pass for an option of its own.
std::vector<std::string> ZenityArguments(const FileDialog& dialog) {
    std::vector<std::string> arguments = {"zenity", "--file-selection"};
    if (dialog.save) arguments.insert(arguments.end(), {"--save", "--confirm-overwrite"});
    if (!dialog.title.empty()) arguments.push_back("--title=" + dialog.title);
    if (!dialog.offeredName.empty()) arguments.push_back("--filename=" + dialog.offeredName);
    for (FileDialog::Filter filter : dialog.filters) {
        std::ranges::replace(filter.patterns, ';', ' ');
        std::ranges::replace(filter.description, '|', '/');
        arguments.push_back("--file-filter=" + filter.description + " | " + filter.patterns);
    }
    return arguments;
}

/// What a program prints, if it starts and succeeds.
std::optional<std::string> RunForOutput(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) < 0) return std::nullopt;
    const auto [readEnd, writeEnd] = ends;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, writeEnd, STDOUT_FILENO);
    pid_t child = 0;
    const bool started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(writeEnd);

    std::string output;
    std::array<char, 1024> block{};
    while (const ssize_t count = std::max<ssize_t>(0, TEMP_FAILURE_RETRY(read(readEnd, block.data(), block.size()))))
        output.append(block.data(), count);
    close(readEnd);

    int status = 0;
    if (!started || TEMP_FAILURE_RETRY(waitpid(child, &status, 0)) < 0 || status != 0) return std::nullopt;
    return output;
}

}  // namespace

std::optional<std::string> AskForFile(const FileDialog& dialog) {
    std::optional<std::string> name = RunForOutput(ZenityArguments(dialog));
    if (name && name->ends_with('\n')) name->pop_back();
    if (!name || name->empty() || (!dialog.save && !FileExists(*name))) return std::nullopt;
    return name;
}

}  // namespace platform
