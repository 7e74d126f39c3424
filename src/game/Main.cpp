/*
 * Joins the arguments with single spaces, runs the game, and shuts the platform down before
 * handing back the status.
 */
#include <string>

#include "game/WinMain.h"
#include "platform/system/ProcessWide.h"

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) commandLine.append(i > 1 ? " " : "").append(argv[i]);
    const int status = WinMain(commandLine);
    platform::ShutDown();
    return status;
}
