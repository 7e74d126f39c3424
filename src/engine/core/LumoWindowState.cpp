/*
 * Holds one process-wide start record; storing replaces it whole and sets the flag that tells it
 * from the default.
 */
#include "engine/core/LumoWindowState.h"

#include <utility>

#include "platform/system/ProcessWide.h"

namespace {

constinit platform::ProcessWide<LumoWinStartInfo> startInfo;

}  // namespace

void LumoWinStoreStartInfo(LumoString commandLine, LumoShowCommand showCommand) {
    *startInfo = {true, showCommand, std::move(commandLine)};
}

const LumoWinStartInfo& LumoGetStartInfo() { return *startInfo; }
