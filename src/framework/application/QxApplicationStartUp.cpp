/*
 * Brings the engine up in a fixed order: palette driver, window, mouse, display mode, picture
 * types, event subscriptions, script dispatcher and sound. Afterwards it reads the two folders in
 * which data files are looked for. A LumoError on the way ends up in init, which logs it and
 * quits, whereas a sound driver that fails to start is only logged. A folder that cannot be read
 * from the settings leads to a message box, which also lists the damaged settings files met so
 * far.
 */
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "engine/core/LumoError.h"
#include "engine/core/LumoLog.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/startup/LumoInitDirectX.h"
#include "engine/startup/LumoStandardChunkTypes.h"
#include "engine/window/LumoCursor.h"
#include "engine/window/LumoWinDisplay.h"
#include "framework/application/QxApplication.h"
#include "framework/application/QxWinMouse.h"
#include "framework/application/QxWinPaletteDriver.h"
#include "framework/data/QxBlitPicture.h"
#include "framework/scene/QxNode.h"
#include "framework/sound/ConvertSoundSampleRate.h"
#include "platform/audio/SoundDriver.h"

namespace {

constexpr int kWantedDepth = 8;
/// The flip mode in which changed regions are copied to the screen, and no pages are flipped.
constexpr int kPresentRegions = 1;
constexpr platform::WaveFormat kSoundOutput{.sampleRate = kQxSoundRate, .bitsPerSample = 16, .channels = 2};

/// Lower is better.
enum class ModeRank { ExactAndSwitchable, Exact, Larger, Deeper, Unusable };

// Depth is judged before size, so with a 640 x 480 view a mode of 800 x 600 at 8 bits is Larger
// and beats 640 x 480 at 16 bits, which is Deeper. The order of the enumerators is what ranks
// them.
ModeRank Rank(const LumoVideoMode& mode) {
    if (mode.width < QxNode::kViewWidth || mode.height < QxNode::kViewHeight || mode.depth < kWantedDepth)
        return ModeRank::Unusable;
    if (mode.depth > kWantedDepth) return ModeRank::Deeper;
    if (mode.width > QxNode::kViewWidth || mode.height > QxNode::kViewHeight) return ModeRank::Larger;
    return mode.flags & LumoVideoMode::kSwitchable ? ModeRank::ExactAndSwitchable : ModeRank::Exact;
}

/// A settings file that cannot be used, as a box names it.
std::string Shown(const platform::SettingsComplaint& complaint) {
    std::error_code error;
    std::filesystem::path file = std::filesystem::absolute(complaint.file, error).lexically_normal();
    if (error) file = complaint.file;
    if (!complaint.line) return "The file " + file.string() + " cannot be read: " + complaint.reason + ".";
    std::string place = "line " + std::to_string(complaint.line);
    if (complaint.column) place += ", column " + std::to_string(complaint.column);
    return "The file " + file.string() + " is damaged at " + place + ": " + complaint.reason + ".";
}

}  // namespace

void QxApplication::init() {
    try {
        StartEngine();
    } catch (const LumoError& error) {
        LumoLog("Unhandled exception caught in QxApplication::init(): %s\n", error.what());
        QuitOnError(error);
        return;
    }
    const bool tryDebugPaths = IsSettingOn("Use Debug Paths", false);
    // The second folder is not tried once the first has failed, so the user sees one box and not
    // two.
    if (!ReadFolder("HD Path", tryDebugPaths, hdPath_, hdSettingsFile_) ||
        !ReadFolder("CD Path", tryDebugPaths, cdPath_, cdSettingsFile_))
        Quit();
}

void QxApplication::StartEngine() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    if (IsSettingOn("Use Qx Palette Driver", true)) {
        // The old driver gives the desktop its colours back as it goes, so it has to go first.
        GetScreenDevice().SetPaletteDriver(nullptr);
        GetScreenDevice().SetPaletteDriver(std::make_unique<QxWinPaletteDriver>());
    }
    LumoRegisterStandardChunkTypes();
    OpenDisplay();
    LumoPointerDevice::SetCurrent(std::make_unique<QxWinMouse>());

    if (IsSettingOn("Use DirectDraw", true)) LumoInitDirectX(kLumoDirectDraw | kLumoDirectSound);
    // The mode has to be set before QxRegisterPictureTypes below, which records the screen's depth
    // for the pictures read later.
    ChooseDisplayMode();
    holdsDirectDraw_ = true;
    GetScreenDevice().SetFlipMode(kPresentRegions);
    QxRegisterPictureTypes();

    LumoWindowMessageNotifier().AddSubscriber(this);
    GetEventManager().GetKeyboardNotifier().AddSubscriber(this);
    GetEventManager().GetMouseNotifier().AddSubscriber(this);
    // Every activation hides the cursor, but the first came before there was anybody to hear of it.
    LumoHideCursor();

    scriptDispatcher_ = std::make_unique<LumoNotifier>();
    // The global points to what the application owns, so it must be set again if scriptDispatcher_
    // is ever replaced.
    QxScriptDispatcher = scriptDispatcher_.get();
    if (IsSettingOn("Sound", true)) StartSound();
}

void QxApplication::OpenDisplay() {
    display_ = std::make_unique<LumoWinDisplay>(this, std::make_unique<LumoDisplayCanvas>(), "LMR APPLICATION");
    platform::Window& window = display_->GetWindow();
    window.SetTitle(GetTitle());
    window.SetIcon(LoadIcon());
    window.SetBackground(platform::kBlack);
    window.Invalidate(true);
    window.Update();
}

LumoVideoMode QxApplication::ChooseDisplayMode() {
    // Read like every setting, so that a missing one is logged; nothing depends on it.
    IsSettingOn("BackPageSysMem", false);

    LumoWinScreenDevice& screen = GetScreenDevice();
    std::vector<LumoVideoMode> modes;
    for (const LumoScreenDriver& driver : screen.GetDrivers())
        modes.insert(modes.end(), driver.modes.begin(), driver.modes.end());
    // For an empty list min_element would give the end, which must not be dereferenced.
    if (modes.empty()) throw LumoError(LumoErrorCode::BadConfiguration);

    // Of modes with the same rank the first is taken, so the order of the drivers decides between
    // them. The mode is copied out, as the list goes away at the end of the method.
    const LumoVideoMode best = *std::ranges::min_element(modes, {}, Rank);
    if (Rank(best) == ModeRank::Unusable) {
        TellFailure(QxStringId::NoDisplayMode, "No display mode has 640 x 480 pixels in 256 colours or more.");
        throw LumoError(LumoErrorCode::BadConfiguration);
    }
    if (best.depth != kWantedDepth) ShowMessage(QxStringId::NotEightBits);
    screen.SetVideoMode(&best);
    return best;
}

void QxApplication::StartSound() {
    std::error_code error;
    soundDriver_ = platform::SoundDriver::Start(kSoundOutput, kSoundChannelCount, error);
    // The driver pointer is null after a failure, and start-up goes on without sound.
    if (!soundDriver_) LumoLog("Error opening sound driver: %s\n", error.message().c_str());
}

bool QxApplication::ReadFolder(const std::string& name, bool tryDebugPath, std::string& folder,
                               std::filesystem::path& settingsFile) {
    std::string text;
    const auto read = [&](const std::string& setting) {
        return !ReadSettingText(setting, "error", text, settingsFile);
    };
    // With debug paths on, "Debug HD Path" is tried before "HD Path", and the plain setting is
    // read only if that fails. Each read passes the same text and settingsFile, so the later one
    // decides what they hold.
    if (!(tryDebugPath && read("Debug " + name)) && !read(name)) {
        // The file to correct is that of the plain setting, which was read last, else the first that is damaged.
        const std::filesystem::path& toCorrect =
            settingsFile.empty() && !settingsComplaints_.empty() ? settingsComplaints_.front().file : settingsFile;
        std::string box = GetMessageText(QxStringId::NotInstalled, toCorrect);
        for (const platform::SettingsComplaint& complaint : settingsComplaints_) box += "\n" + Shown(complaint);
        const std::string detail = "The setting \"" + name + "\" cannot be read.";
        NoteFailure(box, detail);
        ShowText(box, platform::MessageBoxButtons::Ok, detail);
        return false;
    }
    folder = text.ends_with('\\') ? text : text + '\\';
    return true;
}
