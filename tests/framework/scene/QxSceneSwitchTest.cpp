/*
 * Takes the application through scene changes and checks what listeners hear, what the screen
 * shows and how loud the sound is. GoToNode only records a request and a later turn of the loop
 * carries it out, so each test asks, runs the loop and then looks. Hooks set with events_.On act
 * in the middle of a switch, where they ask for another scene, throw or read the volume. The
 * palette tests hand the screen device a recording driver and compare its moments with computed
 * colours, ticks and volumes.
 */
#include "engine/core/LumoWindowState.h"
#include "engine/graphics/screen/LumoDXPaletteDriver.h"
#include "engine/graphics/screen/LumoDXScreenDevice.h"
#include "engine/scene/LumoViewport.h"
#include "framework/FrameworkFixture.h"
#include "platform/audio/SoundDriver.h"
#include "platform/display/Input.h"
#include "platform/system/Clock.h"
#include "support/Errors.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr uint8_t kStableIndex = 150;

class SceneSwitchScreenTest : public FrameworkScreenTest {};

TEST_P(SceneSwitchScreenTest, TellsEverybodyInOrderAndShowsTheNewScene) {
    Enter("yard");
    EXPECT_EQ(IndexAt(0, 0), kBackgroundIndex);
    SceneFile("stable", kStableIndex).Save("cd/stable.lmr");
    // When the new scene is created, the old data file is already closed and the screen is black.
    // The click and the key arrive mid-switch, yet add nothing to the event list compared below.
    events_.On("Created stable", [&] {
        EXPECT_EQ(App().FindDataFile("hd\\yard.lmr"), nullptr);
        EXPECT_EQ(ColorAt(320, 240), platform::kBlack);
        platform::user::Click({5, 5});
        platform::user::PressKey(platform::Key::Escape);
    });

    // The second request replaces the first, so the unknown name raises no error.
    App().GoToNode("nowhere");
    App().GoToNode("stable");
    EXPECT_THAT(events_.Take(), IsEmpty());
    RunFor(2000);

    EXPECT_THAT(events_.Take(), ElementsAre("Leave stable", "Deleted yard", "NodeDeleted", "NodeCreating",
                                            "Created stable", "Start stable"));
    EXPECT_EQ(IndexAt(0, 0), kStableIndex);
    EXPECT_EQ(IndexAt(639, 479), kStableIndex);
    EXPECT_THAT(ReadLog(), HasSubstr("Node \"stable\" created in 0 milliseconds.\n"));
}

RUN_ON_EVERY_SCREEN(SceneSwitchScreenTest);

class SceneSwitchTest : public FrameworkTest {
protected:
    SceneSwitchTest() {
        for (const char* name : {"yard", "stable", "trail"}) SceneFile(name).Save("hd/" + std::string(name) + ".lmr");
    }
};

TEST_F(SceneSwitchTest, ARequestMadeDuringASwitchIsNeverLost) {
    Enter("yard");
    App().GetSoundDriver()->SetMasterVolume(90);
    // Pass one starts stable, whose creation asked for trail; pass two starts trail, which asks
    // for yard; pass three starts yard. Clearing the request after the new scene is built would
    // lose both.
    events_.On("Created stable", [&] { App().GoToNode("trail", 0); });
    events_.On("Start trail", [&] { App().GoToNode("yard", 0); });

    App().GoToNode("stable", 16, true);
    for (const char* expected : {"Start stable", "Start trail", "Start yard"}) {
        RunPass();
        EXPECT_THAT(events_.Take("Start"), ElementsAre(expected));
        EXPECT_EQ(App().GetSoundDriver()->MasterVolume(), 90);
    }

    // The Leave event names the scene to come and is sent while yard is still current. A request
    // made there replaces the target, so stable never starts.
    events_.On("Leave stable", [&] { App().GoToNode("yard", 0); });
    App().GoToNode("stable", 0);
    RunFor(10);
    EXPECT_THAT(events_.Take("Start"), ElementsAre("Start yard"));
}

TEST_F(SceneSwitchTest, TheCommandLineNamesTheFirstSceneOnly) {
    // The switch needs a dash or slash, ignores case, and its first use wins. A bare word, a
    // longer word such as -nodes, or a missing name leaves the requested yard in place.
    const std::pair<const char*, const char*> cases[] = {
        {"-x  /NODE stable -node trail", "stable"}, {"node stable -nodes stable", "yard"}, {"stable -node", "yard"}};
    for (const auto& [commandLine, expected] : cases) {
        LumoWinStoreStartInfo(commandLine);
        App().GoToNode("yard", 0);
        RunPass();
        EXPECT_EQ(Scene().GetName(), expected) << commandLine;
        EXPECT_EQ(events_.Take("CommandLineNode stable").size(), expected == std::string("stable") ? 1u : 0u);
        EXPECT_EQ(Enter("trail").GetName(), "trail");
        EndProgram();
    }
}

TEST_F(SceneSwitchTest, ASceneThatCannotBeBuiltLeavesNoneCurrent) {
    // The file does exist where this path leads from the data folder, so CantOpen comes from the
    // name and not from a missing file.
    SceneFile("..\\outside").Save("outside.lmr");
    events_.On("Created trail", [] { throw LumoError(LumoErrorCode::CantBuild); });
    Enter("yard");

    App().GoToNode("..\\outside");
    EXPECT_LUMO_ERROR(CantOpen, RunPass());
    EXPECT_EQ(App().GetCurrentNode(), nullptr);

    App().GoToNode("trail");
    EXPECT_LUMO_ERROR(CantBuild, RunPass());
    EXPECT_EQ(App().GetCurrentNode(), nullptr);
    App().Quit();
}

TEST_F(SceneSwitchTest, WithoutDirectDrawTheVolumeIsSetAtOnce) {
    UseScreen(kGdi8);
    Enter("yard");
    int volumeBetween = -1;
    events_.On("NodeCreating", [&] { volumeBetween = App().GetSoundDriver()->MasterVolume(); });
    // Zero steps means no fade even with fadeSound set, while -1 still silences. From the second
    // case on, stable is already current and is built anew, which is why volumeBetween is set
    // again each time.
    const std::tuple<int, bool, int> cases[] = {{16, true, 0}, {16, false, 127}, {0, true, 127}, {-1, true, 0}};
    for (const auto& [steps, fadeSound, expected] : cases) {
        const uint32_t start = platform::Ticks();
        App().GoToNode("stable", steps, fadeSound);
        App().SpendTime();
        EXPECT_EQ(volumeBetween, expected) << steps;
        EXPECT_EQ(App().GetSoundDriver()->MasterVolume(), 127);
        EXPECT_EQ(platform::TicksSince(start), 0u);
    }
}

/// Watches the screen whenever a palette is shown.
class PaletteFadeTest : public FrameworkTest {
protected:
    static constexpr uint8_t kWhiteIndex = 255;

    struct Moment {
        uint32_t tick;
        int volume;  ///< From the step before.
        platform::Color corner;
        platform::Color whitePatch;
    };

    PaletteFadeTest() {
        for (const auto& [name, index] : {std::pair{"yard", kBackgroundIndex}, std::pair{"stable", kStableIndex}})
            sample::DataFileWriter()
                .AddCanvas(name + std::string(" background"),
                           sample::Picture(640, 480, index).Fill({100, 100, 200, 200}, kWhiteIndex))
                .Save("hd/" + std::string(name) + ".lmr");
    }

    /// The moments of the fade-out come first, then the new scene's own palette, then those of the fade-in.
    std::vector<Moment> WatchSwitch(int steps, bool fadeSound) {
        struct Watcher : LumoDXPaletteDriver {
            Watcher() : LumoDXPaletteDriver(*LumoDXScreenDevice::GetCurrent()) {}
            void SetPalette(LumoPalette& palette, uint32_t options) override {
                // The base call comes first, so the colours read below are those of the palette
                // just shown.
                LumoDXPaletteDriver::SetPalette(palette, options);
                moments.push_back({platform::Ticks(), QxCurrentApplication->GetSoundDriver()->MasterVolume(),
                                   ColorAt(639, 479), ColorAt(150, 150)});
            }
            std::vector<Moment> moments;
        };
        // The device takes ownership, so only a reference stays here; it is read while that driver
        // is still installed, and the moments are returned as a copy.
        auto owned = std::make_unique<Watcher>();
        const Watcher& watcher = *owned;
        GetScreenDevice().SetPaletteDriver(std::move(owned));
        App().GoToNode("stable", steps, fadeSound);
        RunPass();
        return watcher.moments;
    }

    static platform::Color Dimmed(uint8_t index, int level) {
        // Widens a channel to 16 bits, scales it by level fiftieths and narrows it again, cutting
        // off at each division: 255 at level 25 gives 65535, 32767, then 127.
        const auto dim = [level](int channel) { return static_cast<uint8_t>(channel * 257 * level / 50 / 257); };
        const platform::Color full = sample::StandardPalette()[index];
        return {dim(full.red), dim(full.green), dim(full.blue)};
    }
};

TEST_F(PaletteFadeTest, DimsThePictureInFiftyStepsOfTwelveMilliseconds) {
    // The patch is drawn with index 255, but during the fades it is expected in the dimmed colour
    // of this entry; only the finished picture shows pure white.
    constexpr uint8_t kBrightestIndex = 252;
    // On this screen the view does not start in the corner.
    UseScreen({"Large", true, {800, 600}});
    Enter("yard");
    const std::vector<Moment> moments = WatchSwitch(16, false);

    ASSERT_EQ(moments.size(), 50u + 1 + 50 + 1);
    // Moments 0 to 49 hold levels 49 down to 0, 50 is the new palette under a black screen, 51 to
    // 100 hold levels 0 to 49, and 101 is full. Level 10 is thus moments 39 and 61, at 468 and 120
    // ms into their fades.
    for (int level = 0; level < 50; ++level) {
        const Moment& out = moments[49 - level];
        const Moment& in = moments[51 + level];
        EXPECT_EQ(out.corner, Dimmed(kBackgroundIndex, level)) << level;
        EXPECT_EQ(in.corner, Dimmed(kStableIndex, level)) << level;
        EXPECT_EQ(out.whitePatch, Dimmed(kBrightestIndex, level)) << level;
        EXPECT_EQ(in.whitePatch, Dimmed(kBrightestIndex, level)) << level;
        EXPECT_EQ(out.tick - moments[0].tick, (49u - level) * 12);
        EXPECT_EQ(in.tick - moments[51].tick, level * 12u);
        EXPECT_EQ(out.volume + in.volume, 2 * 127);
    }
    EXPECT_EQ(moments[50].corner, platform::kBlack);
    EXPECT_EQ(ColorAt(639, 479), sample::StandardPalette()[kStableIndex]);
    EXPECT_EQ(ColorAt(150, 150), platform::kWhite);
    EXPECT_EQ(Scene().GetPauseCount(), 0);
}

TEST_F(PaletteFadeTest, MovesTheVolumeToSilenceAndBack) {
    struct Case {
        int volume, steps, down, up;
    };
    Enter("yard");
    for (const Case& c : {Case{127, 40, -6, 8}, Case{100, 4, -24, 26}, Case{31, 16, -1, 2}, Case{10, 16, -1, 1}}) {
        App().GetSoundDriver()->SetMasterVolume(c.volume);
        const std::vector<Moment> moments = WatchSwitch(c.steps, true);
        // Volume 100 with -24 and 26 reads 100, 76, 52, 28, 4, 0 and later 0, 26, 52, 78, 100,
        // held at either end. The number of steps sets the pace of the sound only: moment 101
        // exists for 4, 16 and 40 alike.
        for (int step = 0; step <= 50; ++step) {
            ASSERT_EQ(moments.at(step).volume, std::max(c.volume + step * c.down, 0)) << c.volume;
            ASSERT_EQ(moments.at(51 + step).volume, std::min(step * c.up, c.volume)) << c.volume;
        }
    }
}

TEST_F(PaletteFadeTest, AViewOfAnotherSizeFadesOutToo) {
    Enter("yard").GetViewport().SetRect({320, 240, 640, 480});
    // Moment 24 of the fade-out is level 49 - 24 = 25.
    EXPECT_EQ(WatchSwitch(16, false).at(24).corner, Dimmed(kBackgroundIndex, 25));
}

TEST_F(PaletteFadeTest, ASceneThatPausesItselfStillFadesIn) {
    Enter("yard");
    // The scene's own pause must neither stop the fade-in, where moment 76 is level 76 - 51 = 25,
    // nor be undone by the switch.
    events_.On("Created stable", [&] { App().GetCurrentNode()->SetPaused(true); });
    EXPECT_EQ(WatchSwitch(16, false).at(76).corner, Dimmed(kStableIndex, 25));
    EXPECT_EQ(Scene().GetPauseCount(), 1);
}

}  // namespace
