/*
 * Takes the game from its start to its first scene, and turns names into scenes and settings into
 * a display. Run checks the disc and the HD folder first, then opens the shared files and asks for
 * the intro. The display settings are read apart from that, before Run, so that bad ones can be
 * told to the user; they fall back to defaults one by one.
 */
#include "game/Selvar.h"

#include <cstdint>
#include <filesystem>
#include <limits>

#include "engine/core/LumoLog.h"
#include "game/IntroMovieNode.h"
#include "game/StringTable.h"
#include "game/YardNode.h"
#include "platform/system/Ascii.h"
#include "platform/system/ShownText.h"

namespace {

// Both the check of the HD folder and PrepareGame go through this list, so a file added here is
// looked for as well as opened.
constexpr std::string_view kSharedDataFiles[] = {"commonhd.lmr", "common.lmr"};

/// Each of them may be on the hard disk, on the disc or on both, but the hard disk has at least one.
std::vector<std::string> DataFiles() {
    std::vector<std::string> files(std::begin(kSharedDataFiles), std::end(kSharedDataFiles));
    for (const std::string_view scene : {IntroMovieNode::kName, YardNode::kName})
        files.push_back(std::string(scene) + ".lmr");
    // The cache file brings its own ending, so it is not built from the scene's name as the two
    // above are.
    files.emplace_back(YardNode::kCacheFile);
    return files;
}

struct DesktopSetting {
    std::string_view name;
    int least;
    int most;
    std::string_view meaning;  ///< Follows "a display", and the bounds.
};

/// The display canvas keeps its rectangles in 16 bits; the depth is that of a pixel, where up to 8 bits mean 8, up to
/// 16 mean 16 and more mean 32.
constexpr int kLargestDesktopSide = std::numeric_limits<int16_t>::max();
constexpr int kDeepestDesktop = 32;

constexpr DesktopSetting kDesktopWidth{"Desktop Width", 1, kLargestDesktopSide, "pixels wide"};
constexpr DesktopSetting kDesktopHeight{"Desktop Height", 1, kLargestDesktopSide, "pixels high"};
constexpr DesktopSetting kDesktopDepth{"Desktop Depth", 1, kDeepestDesktop, "bits deep"};

std::string DescribeBadSetting(const DesktopSetting& setting, int value, const std::filesystem::path& file) {
    // If the full path cannot be worked out, the error code is set and the message shows the path
    // as it was given.
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(file, error).lexically_normal();
    return "\"" + std::string(setting.name) + "\" = " + std::to_string(value) + " in the file " +
           platform::ShownText((error ? file : full).string()) + ", but a display is " + std::to_string(setting.least) +
           " to " + std::to_string(setting.most) + " " + std::string(setting.meaning) + ".";
}

}  // namespace

std::string Selvar::LoadString(QxStringId id) const { return std::string(StringTableEntry(id)); }

std::unique_ptr<QxNode> Selvar::CreateNewNode(std::string_view name) {
    if (platform::EqualsIgnoringCase(name, IntroMovieNode::kName)) return std::make_unique<IntroMovieNode>(*this);
    if (!platform::EqualsIgnoringCase(name, YardNode::kName)) {
        const std::string unknown(name);
        LumoLog("Unknown node \"%s\"; going to the yard.\n", platform::ShownText(unknown).c_str());
        // The switch has opened the file of the name that was asked for, and will close that of the scene's own.
        CloseDataFile(unknown + ".lmr");
        PurgeDataFiles();
        // This must be done before the node is made, as its constructor already creates an anim
        // and starts a script. Asked for "barn", the game closes barn.lmr and opens yard.lmr.
        OpenDataFile(std::string(YardNode::kName) + ".lmr");
    }
    return std::make_unique<YardNode>(*this);
}

void Selvar::Run() {
    // A refused disc ends the matter before the HD folder is checked, and either failure quits
    // before PrepareGame opens a file.
    if (!CheckCD() || !CheckHD(DataFiles())) return Quit();
    PrepareGame();
    QxApplication::Run();
}

void Selvar::PrepareGame() {
    for (const std::string_view name : kSharedDataFiles) OpenDataFile(name);
    GoToNode(IntroMovieNode::kName);
}

platform::DisplaySettings Selvar::ReadDisplaySettings(std::string* complaint) const {
    const platform::Settings settings = OpenSettings();
    std::filesystem::path file;
    const auto read = [&](std::string_view name, int defaultValue) {
        // It begins as text, so unless the read leaves a number in it, `get_if` gives null and the
        // default is taken.
        platform::SettingValue value = std::string();
        file = settings.Read(name, value).file;
        const uint32_t* number = std::get_if<uint32_t>(&value);
        // A stored 4294967295 comes out as -1, which the lower bounds of the desktop settings then
        // reject.
        return number ? static_cast<int32_t>(*number) : defaultValue;
    };
    const auto readWithin = [&](const DesktopSetting& setting, int defaultValue) {
        const int value = read(setting.name, defaultValue);
        if (value >= setting.least && value <= setting.most) return value;
        // The description is made at once because `file` changes with the next read.
        if (complaint && complaint->empty()) *complaint = DescribeBadSetting(setting, value, file);
        return defaultValue;
    };

    platform::DisplaySettings display;
    display.fullScreen = read("Full Screen", 1) != 0;
    platform::ScreenMode& desktop = display.desktop;
    desktop.width = readWithin(kDesktopWidth, desktop.width);
    desktop.height = readWithin(kDesktopHeight, desktop.height);
    // A depth of 24 gives Rgb32 and 15 gives Rgb565, while 8 or less leaves the format as it was.
    if (const int depth = readWithin(kDesktopDepth, desktop.GetDepth()); depth > 8)
        desktop.format = depth > 16 ? platform::PixelFormat::Rgb32 : platform::PixelFormat::Rgb565;
    return display;
}

void Selvar::TellBadDisplay(std::string_view complaint) {
    TellFailure(QxStringId::NoDisplayMode, complaint, {}, QxDetail::InTheBox);
}

void Selvar::TellUnusableScreen(std::string_view reason) { TellFailure(QxStringId::UnusableScreen, reason); }
