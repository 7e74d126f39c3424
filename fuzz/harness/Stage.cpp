/*
 * Keeps one real application alive across many fuzz inputs and lends it out through a Stage, one
 * input at a time. The first Stage makes a temporary installation and starts the application in
 * it; later ones reuse both, though the application is rebuilt after 2000 inputs. Install and Open
 * bring an input in, Run, Show and Play drive it, and the destructor clears up for the next. The
 * application and the current folder belong to the whole process, so two stages must not stand at
 * once.
 */
#include "fuzz/harness/Stage.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>

#include "engine/core/LumoLog.h"
#include "engine/core/LumoScope.h"
#include "engine/core/LumoWindowState.h"
#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/graphics/worlds/LumoCanvas.h"
#include "engine/graphics/worlds/LumoDeepMaskWorld.h"
#include "engine/graphics/worlds/LumoKeyedPixmapWorld.h"
#include "engine/scene/LumoCanvasBackground.h"
#include "engine/scene/LumoCanvasElement.h"
#include "engine/scene/LumoViewport.h"
#include "framework/anim/Qx2DAnim.h"
#include "fuzz/harness/Input.h"
#include "fuzz/harness/Props.h"
#include "platform/display/DisplayDriver.h"
#include "platform/display/Input.h"
#include "platform/drawing/Screen.h"
#include "platform/system/Clock.h"
#include "platform/system/ProcessWide.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;
using platform::PixelFormat;

constexpr const char* kInputFile = "input";
// Both the scene's frame time and the step of the clock in Run, so that one turn of Run is worth
// one frame.
constexpr uint32_t kFrameTime = 40;

/// Some things, such as palettes, are kept until shutdown by design.
constexpr int kInputsBetweenRestarts = 2000;

struct Screen {
    std::string_view name;
    bool directDraw;
    PixelFormat format;
};

const Screen& ChosenScreen() {
    static constexpr Screen kScreens[] = {
        {"dd8", true, PixelFormat::Indexed8},   {"dd15", true, PixelFormat::Rgb555},
        {"dd16", true, PixelFormat::Rgb565},    {"dd32", true, PixelFormat::Rgb32},
        {"gdi8", false, PixelFormat::Indexed8}, {"gdi16", false, PixelFormat::Rgb565},
        {"gdi32", false, PixelFormat::Rgb32},
    };
    const char* name = std::getenv("FUZZ_SCREEN");
    // Without the variable this is the first entry, dd8; an unknown name gives the end of the
    // table, which fails the check below.
    const Screen* screen = name ? std::ranges::find(kScreens, name, &Screen::name) : kScreens;
    Expect(screen != std::end(kScreens));
    return *screen;
}

class Installation {
public:
    Installation() {
        std::string name = fs::temp_directory_path() / "paddock-fuzz-XXXXXX";
        // mkdtemp writes the unique name over the X's in place, so the path is taken from the
        // string only afterwards.
        Expect(mkdtemp(name.data()) != nullptr);
        folder_ = name;
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
        fs::create_symlink("/dev/null", folder_ / kLumoLogFile);
        // The bool is written as 0 or 1, so gdi8 gives 'Use DirectDraw' = 0. The relative paths
        // hold because EnterInstallation makes this folder the current one.
        std::ofstream(folder_ / "settings.toml")
            << "'HD Path' = 'hd'\n'CD Path' = 'cd'\n'Debug Display' = 0\n'Use DirectDraw' = "
            << ChosenScreen().directDraw;
        MakeProps().Save((folder_ / "hd/props.lmr").string());
    }
    ~Installation() { fs::remove_all(folder_); }

    const fs::path& GetFolder() const { return folder_; }

private:
    fs::path folder_;
};

/// Every scene is the same one. Nothing fades, and an error in a frame does not end the program.
class Application : public QxApplication {
public:
    std::string GetCompanyName() const override { return "Paddock"; }
    std::string GetTitle() const override { return "Fuzz"; }
    std::string GetVersion() const override { return "1"; }
    std::string LoadString(QxStringId) const override { return {}; }
    void Quit() override {}
    void GoToNode(std::string_view name, int, bool) override { QxApplication::GoToNode(name, 0, false); }

    std::unique_ptr<QxNode> CreateNewNode(std::string_view name) override {
        auto scene = std::make_unique<QxNode>(*this, name, "stage background");
        scene->GetViewport().SetRect({0, 0, Stage::kWidth, Stage::kHeight});
        scene->SetFrameTime(kFrameTime);
        scene->SetTimingMode(LumoTimingMode::EveryTurn);
        QxNode::SetCurrentPalette(&palette_);
        return scene;
    }

    void init() override {
        QxApplication::init();
        std::array<LumoRGBColor, LumoPalette::kMaxEntries> colors;
        std::ranges::transform(sample::StandardPalette(), colors.begin(), LumoRGBColor::From);
        palette_.SetEntries(colors);
        GetScreenDevice().GetPaletteDriver().SetPalette(palette_);
    }

private:
    LumoPalette& palette_ = LumoPalette::Keep(std::make_unique<LumoPalette>());
};

void EnterFreshScene(QxApplication& application) {
    application.GoToNode("stage");
    application.SpendTime();
}

std::unique_ptr<Application> StartApplication() {
    platform::RunClockByHand();
    LumoWinStoreStartInfo();
    const platform::ScreenMode mode{.format = ChosenScreen().format};
    platform::DisplayDrivers().front().modes = {platform::DisplayMode::Of(mode)};
    Expect(!platform::Screen::Get().SetDesktop(mode));

    auto application = std::make_unique<Application>();
    application->init();
    Expect(!application->HasFailed() && application->OpenDataFile("props.lmr", /*first=*/true));
    EnterFreshScene(*application);
    return application;
}

QxApplication& EnterInstallation() {
    static const Installation installation;
    static std::unique_ptr<Application> application;
    static int inputs = 0;

    // Needed on each call, since the last stage went back to its own folder, and before
    // StartApplication, which opens the props by a relative path.
    fs::current_path(installation.GetFolder());
    // True for inputs 1, 2001, 4001 and so on. The old application goes before the platform is
    // shut down, and the new one starts after.
    if (inputs++ % kInputsBetweenRestarts == 0) {
        application.reset();
        platform::ShutDown();
        application = StartApplication();
    }
    return *application;
}

}  // namespace

// home_ is declared ahead of application_, so it notes the caller's folder before
// EnterInstallation leaves it. The fixed seed makes rand repeat itself for the same input.
Stage::Stage(uint8_t choices) : application_(EnterInstallation()) {
    std::srand(0);
    GetScene().SetLayerKey(static_cast<LumoRenderMode>(choices % 4));
}

// Scripts go first, since one still running could start sounds or anims again; the data file goes
// after what was loaded. file_ is null if Open was never called. The folder is restored last,
// while the fresh scene may still need the installation.
Stage::~Stage() {
    QxNode::DeleteAllScripts();
    application_.StopAllSounds(true);
    QxNode::DeleteAllAnims();
    QxApplication::ReleaseDataFile(file_);
    EnterFreshScene(application_);
    fs::current_path(home_);
}

const char* Stage::Install(std::span<const uint8_t> bytes) {
    // A relative path, so a stage must be standing. Each call replaces the file of the one before.
    const std::string path = std::string("hd/") + kInputFile;
    // A file system may flush a file that is overwritten.
    fs::remove(path);
    sample::SaveFile(path, bytes);
    return kInputFile;
}

void Stage::Open(const sample::DataFileWriter& file) {
    file_ = application_.OpenDataFile(Install(file.Write()), /*first=*/true);
    Expect(file_ != nullptr);
}

void Stage::Run(int frames) const {
    for (int frame = 0; frame < frames; ++frame) {
        // The remainder is taken before 3 and 2 are added: frames 0, 1 and 2 click at (3, 2), (8,
        // 5) and (13, 8).
        platform::user::Click({3 + 5 * frame % kWidth, 2 + 3 * frame % kHeight});
        platform::Wait(kFrameTime);
        LumoPeriodical::RunAll();
    }
}

void Stage::Show(LumoCanvas& picture) const {
    LumoGfxWorld* world = picture.GetWorld();
    if (!world) return;
    LumoGfxWorld& display = *GetScene().GetViewport().GetTarget()->GetWorld();
    LumoKeyedPixmapWorld pixmap;
    pixmap.Create(kWidth, kHeight);
    LumoMaskWorld mask;
    mask.Create(kWidth, kHeight);
    mask.FillRect(kLumoBlack, LumoRect{2, 0, kWidth, kHeight});
    LumoDeepMaskWorld deepMask;
    deepMask.Create(kWidth, kHeight);

    const int right = picture.GetWidth();
    const int bottom = picture.GetHeight();
    // Two modes, three masks and two places make twelve copies. Mode 0 comes last, and so holds
    // for the draws below.
    for (const int blendMode : {1, 0}) {
        world->SetBlend(blendMode, 5);
        for (LumoGfxWorld* through : std::initializer_list<LumoGfxWorld*>{nullptr, &mask, &deepMask}) {
            Survives([&] { picture.DrawTo(pixmap, 0, 0, through); });
            // Leaves only the last 5 columns and 3 rows inside: a picture of 100 by 60 goes to
            // (-95, -57).
            Survives([&] { picture.DrawTo(pixmap, 5 - right, 3 - bottom, through); });
        }
    }
    Survives([&] { picture.DrawRectTo(display, {1, 1, kWidth, kHeight}, 630, 475); });
    Survives([&] { world->DrawScaledTo(pixmap, {-1, -1, 9, 7}); });
    LumoRGBColor color;
    world->GetPixelColor(right - 1, bottom - 1, &color);

    // Declared before the element, so it runs after the element is gone, on either way out. The
    // background points at the caller's picture and must not outlive it.
    const LumoScopeExit removeBackground([&] { GetScene().SetBackground(nullptr); });
    LumoCanvasElement element(&picture);
    element.LinkToWorldAndInvalidate(GetScene());
    Run(2);
    // Tiny tiles are slow to lay, and add nothing.
    if (right * bottom > 0 && right * bottom < kWidth) return;
    // A picture of 7 by 9, 63 pixels, has returned above; one of 8 by 8 gets here, and so does an
    // empty one.
    GetScene().SetBackground(std::make_unique<LumoCanvasBackground>(&picture));
    Run(1);
}

void Stage::Play(std::string_view name) const {
    constexpr int kMostSequences = 4;
    Qx2DAnim* anim = QxNode::CreateAnim(name);
    if (!anim) return;
    for (int sequence = 0; sequence < std::min(anim->GetSequenceCount(), kMostSequences); ++sequence) {
        anim->SetPaused(false);
        anim->SetSequence(sequence, true);
        Run(4);
    }
    anim->SetSequenceFrame(0, INT16_MAX);
    anim->CenterOrigin();
    Run(1);
}

}  // namespace fuzz
