#include "game/WinMain.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "engine/core/LumoLog.h"
#include "engine/core/LumoWindowState.h"
#include "engine/window/LumoWinDisplay.h"
#include "game/Selvar.h"
#include "game/StringTable.h"
#include "platform/audio/Mixer.h"
#include "platform/system/Beacon.h"
#include "platform/system/File.h"
#include "platform/system/Process.h"

namespace {

constexpr std::string_view kPreviousLogFile = "log.old.txt";

int Fail(std::string_view message) {
    std::cerr << "paddock: " << message << '\n';
    return EXIT_FAILURE;
}

void StartNewLog() {
    platform::DeleteFile(kPreviousLogFile);
    platform::RenameFile(kLumoLogFile, kPreviousLogFile);
}

int Play(Selvar& application) {
    if (const std::error_code error = platform::OpenHostDisplay(application.ReadDisplaySettings()))
        return Fail("cannot open the display: " + error.message());
    platform::UseHostSoundDevice();
    StartNewLog();

    application.init();
    if (!application.IsQuitting()) application.Run();
    return application.HasFailed() ? Fail(application.GetFailure()) : EXIT_SUCCESS;
}

}  // namespace

int WinMain(std::string_view commandLine) {
    LumoWinStoreStartInfo(commandLine);
    std::error_code ignored;
    std::filesystem::current_path(platform::ProgramFile().parent_path(), ignored);
    return lmr_main();
}

int lmr_main() {
    try {
        // The name is held until the application has closed its files and given the display back.
        std::optional<platform::Beacon> instance;
        Selvar application;
        if (!instance.emplace(application.GetTitle()).IsNameTaken()) return Play(application);
        platform::BringWindowToFront(LumoWinDisplay::kWindowClass, application.GetTitle());
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        LumoLog("Unhandled exception caught in lmr_main(): %s\n", error.what());
        return Fail(StringTableEntry(QxStringId::UnexpectedError));
    }
}
