#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FileDialog {
    struct Filter {
        std::string description;
        std::string patterns;  ///< Separated by semicolons: "*.lmr;*.cache".
    };

    bool save = false;
    std::string title;
    std::string offeredName;
    std::vector<Filter> filters;
};

/// Shows the desktop's open or save dialog and waits for the answer: the chosen file, or none when the user cancels or
/// the desktop has no dialog program. A file to open exists; overwriting one has been confirmed.
std::optional<std::string> AskForFile(const FileDialog& dialog);

}  // namespace platform
