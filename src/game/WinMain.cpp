#include "game/WinMain.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/LumoLog.h"
#include "engine/core/LumoWindowState.h"
#include "engine/window/LumoWinDisplay.h"
#include "game/Selvar.h"
#include "game/StringTable.h"
#include "platform/audio/Mixer.h"
#include "platform/display/DisplayError.h"
#include "platform/display/MessageBox.h"
#include "platform/system/Beacon.h"
#include "platform/system/File.h"
#include "platform/system/Process.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPreviousLogFile = "log.old.txt";
constexpr std::string_view kNoWindowToRaise =
    "Paddock is running already, but its window cannot be brought forward.\n"
    "Please wait until it has started, or end it.";

int Fail(std::string_view message) {
    std::cerr << "paddock: " << message << '\n';
    return EXIT_FAILURE;
}

void LogFailure(std::string_view message) {
    LumoLogText("Error: " + std::string(message) + "\n", LumoLogCopy::FileOnly);
}

/// For a failure that no box has told, and so no log yet.
int LogAndFail(const std::string& message) {
    LogFailure(message);
    return Fail(message);
}

/// Begins this run's log in `folder`, where the last run's is kept under the previous name; only a file is taken for
/// a log. False when the folder cannot be written.
bool StartNewLogIn(const fs::path& folder) {
    std::error_code error;
    if (!folder.empty()) fs::create_directories(folder, error);
    const fs::path log = folder / kLumoLogFile, previous = folder / kPreviousLogFile;
    if (fs::is_regular_file(log, error)) {
        fs::remove(previous, error);
        fs::rename(log, previous, error);
        if (error) return false;
    }
    return !platform::AppendToFile(log.native(), "");
}

/// Beside the program, else in the user's state folder.
void StartNewLog(const Selvar& application) {
    if (StartNewLogIn({})) return;
    const fs::path state = platform::UserStateFolder();
    const fs::path folder = state.empty() ? state : state / application.GetCompanyName() / application.GetTitle();
    if (!folder.empty() && StartNewLogIn(folder)) {
        LumoSetLogFolder(folder);
        return;
    }
    std::vector<fs::path> tried{LumoLogPath()};
    if (!folder.empty()) tried.push_back(folder / kLumoLogFile);
    LumoSetNoLogFile(std::move(tried));
    std::cerr << "paddock: the log can be written neither beside the program nor in "
              << (folder.empty() ? "a state folder, as neither XDG_STATE_HOME nor HOME is set" : folder.string())
              << "; it goes to standard error alone.\n";
}

std::string Describe(const platform::ScreenMode& desktop) {
    return std::to_string(desktop.width) + " x " + std::to_string(desktop.height) + " pixels at " +
           std::to_string(desktop.GetDepth()) + " bits";
}

int Play(Selvar& application) {
    StartNewLog(application);
    std::string badDisplay;
    platform::DisplaySettings display = application.ReadDisplaySettings(&badDisplay);
    display.onLoss = LogFailure;
    std::error_code error = platform::OpenHostDisplay(display);
    if (error && error.category() != platform::DisplayCategory()) {
        // The settings are in bounds, but the desktop that they make cannot be had; the box shows on the default one.
        badDisplay =
            "A display of " + Describe(display.desktop) +
            ", as \"Desktop Width\", \"Desktop Height\" and \"Desktop Depth\" ask, cannot be had: " + error.message() +
            ".";
        display.desktop = {};
        error = platform::OpenHostDisplay(display);
    }
    if (error == platform::DisplayError::UnusableScreen) {
        application.TellUnusableScreen(error.message());
        return Fail(application.GetFailure());
    }
    if (error) return LogAndFail("cannot open the display: " + error.message());
    if (!badDisplay.empty()) {
        application.TellBadDisplay(badDisplay);
        return Fail(application.GetFailure());
    }
    platform::UseHostSoundDevice();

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
    // The name is held until the application has closed its files and given the display back.
    std::optional<platform::Beacon> instance;
    std::optional<Selvar> application;
    try {
        application.emplace();
        if (!instance.emplace(application->GetTitle()).IsNameTaken()) return Play(*application);
        if (platform::BringWindowToFront(LumoWinDisplay::kWindowClass, application->GetTitle())) return EXIT_SUCCESS;
        // The first copy may still be starting, or be ending: tell the user rather than vanish.
        if (!platform::OpenHostDisplay(application->ReadDisplaySettings()))
            platform::ShowMessageBox(kNoWindowToRaise, application->GetTitle(), platform::MessageBoxButtons::Ok);
        return Fail(kNoWindowToRaise);
    } catch (const std::exception& error) {
        LumoLog("Unhandled exception caught in lmr_main(): %s\n", error.what());
        if (!application) return Fail(error.what());
        // Told in a box above the window, as a failure at start-up or while drawing is.
        application->TellError(error.what());
        return Fail(application->GetFailure());
    }
}
