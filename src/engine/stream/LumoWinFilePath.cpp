/*
 * Keeps a file's name with its two codes and lets the user pick another name in a dialog. The last
 * pick is shared by the whole process, so a path offers what was picked through another one.
 */
#include "engine/stream/LumoWinFilePath.h"

#include "platform/system/FileDialog.h"
#include "platform/system/ProcessWide.h"

namespace {

constinit platform::ProcessWide<std::string> lastChoice;

}  // namespace

void LumoWinFilePath::Set(std::string_view name, uint32_t fileType, uint32_t creator) {
    retarget_.name.Assign(name);
    fileType_ = fileType;
    creator_ = creator;
}

bool LumoWinFilePath::AskUser(std::span<const LumoFileFilter> filters, bool save, std::string_view title) {
    platform::FileDialog dialog{.save = save, .title = std::string(title), .offeredName = *lastChoice, .filters = {}};
    for (const LumoFileFilter& filter : filters)
        dialog.filters.push_back({filter.description.str(), filter.pattern.str()});

    const std::optional<std::string> choice = platform::AskForFile(dialog);
    if (!choice) return false;
    // Only the name changes; the codes keep their values.
    retarget_.name = *lastChoice = *choice;
    return true;
}
