#pragma once

#include <string_view>

/// Records how the program was started, makes its own folder the current one, and runs it. Answers the exit status.
int WinMain(std::string_view commandLine);

/// Runs the game, or brings forward the copy that is running already. A failure is told on standard error too.
int lmr_main();
