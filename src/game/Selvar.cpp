#include "game/Selvar.h"

#include "engine/core/LumoLog.h"
#include "game/IntroMovieNode.h"
#include "game/StringTable.h"
#include "game/YardNode.h"
#include "platform/system/Ascii.h"

namespace {

constexpr std::string_view kSharedDataFiles[] = {"commonhd.lmr", "common.lmr"};

/// Each of them may be on the hard disk, on the disc or on both, but the hard disk has at least one.
std::vector<std::string> DataFiles() {
    std::vector<std::string> files(std::begin(kSharedDataFiles), std::end(kSharedDataFiles));
    for (const std::string_view scene : {IntroMovieNode::kName, YardNode::kName})
        files.push_back(std::string(scene) + ".lmr");
    files.emplace_back(YardNode::kCacheFile);
    return files;
}

}  // namespace

std::string Selvar::LoadString(QxStringId id) const { return std::string(StringTableEntry(id)); }

std::unique_ptr<QxNode> Selvar::CreateNewNode(std::string_view name) {
    if (platform::EqualsIgnoringCase(name, IntroMovieNode::kName)) return std::make_unique<IntroMovieNode>(*this);
    if (!platform::EqualsIgnoringCase(name, YardNode::kName)) {
        const std::string unknown(name);
        LumoLog("Unknown node \"%s\"; going to the yard.\n", unknown.c_str());
        // The switch has opened the file of the name that was asked for, and will close that of the scene's own.
        CloseDataFile(unknown + ".lmr");
        PurgeDataFiles();
        OpenDataFile(std::string(YardNode::kName) + ".lmr");
    }
    return std::make_unique<YardNode>(*this);
}

void Selvar::Run() {
    if (!CheckCD() || !CheckHD(DataFiles())) return Quit();
    PrepareGame();
    QxApplication::Run();
}

void Selvar::PrepareGame() {
    for (const std::string_view name : kSharedDataFiles) OpenDataFile(name);
    GoToNode(IntroMovieNode::kName);
}

platform::DisplaySettings Selvar::ReadDisplaySettings() const {
    const platform::Settings settings = OpenSettings();
    const auto read = [&](std::string_view name, int defaultValue) {
        platform::SettingValue value = std::string();
        settings.Read(name, value);
        const uint32_t* number = std::get_if<uint32_t>(&value);
        return number ? static_cast<int>(*number) : defaultValue;
    };

    platform::DisplaySettings display;
    display.fullScreen = read("Full Screen", 1) != 0;
    platform::ScreenMode& desktop = display.desktop;
    desktop.width = read("Desktop Width", desktop.width);
    desktop.height = read("Desktop Height", desktop.height);
    if (const int depth = read("Desktop Depth", desktop.GetDepth()); depth > 8)
        desktop.format = depth > 16 ? platform::PixelFormat::Rgb32 : platform::PixelFormat::Rgb565;
    return display;
}
