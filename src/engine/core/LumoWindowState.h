#pragma once

#include "engine/core/LumoString.h"

namespace platform {
class Window;
}

/// The program's main window, normally that of the first display; none again once it is gone.
inline platform::Window* LumoMainWindow = nullptr;

/// Set while the user has turned from the main window to another program.
inline bool LumoAppInactive = false;

enum class LumoShowCommand { Hide, Show };

/// How the program was started.
struct LumoWinStartInfo {
    bool stored = false;
    LumoShowCommand showCommand = LumoShowCommand::Show;
    LumoString commandLine;  ///< The arguments, with blanks between them.
};

/// For the entry point to call before anything else: no display can be made without it.
void LumoWinStoreStartInfo(LumoString commandLine = {}, LumoShowCommand showCommand = LumoShowCommand::Show);

const LumoWinStartInfo& LumoGetStartInfo();
