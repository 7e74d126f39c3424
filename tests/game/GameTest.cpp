// The game on its sample installation, on the hand-run clock.

#include <gmock/gmock.h>

#include <functional>
#include <random>

#include "engine/core/LumoWindowState.h"
#include "framework/anim/Qx2DAnim.h"
#include "framework/scene/QxNode.h"
#include "game/Selvar.h"
#include "game/StringTable.h"
#include "platform/display/DisplayDriver.h"
#include "platform/display/Input.h"
#include "platform/display/MessageBox.h"
#include "platform/system/Clock.h"
#include "platform/system/ProcessWide.h"
#include "support/Allocations.h"
#include "support/Listen.h"
#include "support/MainLoop.h"
#include "support/SampleInstallation.h"

namespace {

using testing::HasSubstr;
using testing::Not;
namespace user = platform::user;

// Each test gets a new fixture, so the sample is installed before its body runs. The game sits in
// an optional because some tests start it several times: they reset it first, then shut the
// platform down, and only then start again.
class GameTest : public testing::Test {
protected:
    GameTest() { InstallSample(); }

    // The order matters: the command line is stored before the game is made, and the desktop is
    // set from the game's own settings before init. A failed assertion here leaves only this
    // helper, and the calling test goes on.
    void Start(const char* commandLine = "") {
        LumoWinStoreStartInfo(commandLine);
        game.emplace();
        ASSERT_FALSE(platform::Screen::Get().SetDesktop(game->ReadDisplaySettings().desktop));
        game->init();
        game->PrepareGame();
        RunFor(1);
    }

    void RunFor(uint32_t milliseconds) { loop_.RunFor(milliseconds); }

    // Needs a current node, so it is for use after Start.
    std::string Scene() const { return game->GetCurrentNode()->GetName(); }

    // Reads the finished screen rather than the game's own picture, so the pointer and the debug
    // overlay count too.
    static platform::Color ColorAt(platform::Point point) {
        return platform::DeviceContext::ForScreen().GetPixel(point).value();
    }

    MainLoop loop_;
    // Declared after the loop and so destroyed before it.
    std::optional<Selvar> game;
};

// Time in the background must not count. The intro gets about 2.3 seconds in front before the
// check for the yard is set up and 2.5 more after it, under 5 in all, so the 5 seconds spent
// inactive would have ended it by themselves.
TEST_F(GameTest, TheIntroEndsByItselfOrAtAClickOrAKey) {
    Start();
    RunFor(2000);
    EXPECT_GT(Listen(100).LeftPeak(), 0);
    // Alt goes down in the active window and comes up after it has lost the focus, as when
    // switching windows. The scene check below also shows that this key does not skip the intro.
    user::PressKey(platform::Key::Alt);
    user::Activate(false);
    user::ReleaseKey(platform::Key::Alt);
    // Sound that is cut off fades out, so silence is asked for only after a short wait.
    RunFor(20);
    EXPECT_EQ(Listen(100).LeftPeak(), 0);
    RunFor(5000);
    EXPECT_EQ(Scene(), "intromovie") << "it waits in the background";
    user::Activate(true);
    RunFor(100);
    EXPECT_GT(Listen(100).LeftPeak(), 0);
    RunFor(2500);
    EXPECT_EQ(Scene(), "yard");

    // The plus turns each lambda into a plain function pointer. Two lambdas have two types, and
    // the list could not be deduced from them.
    for (const auto skip : {+[] { user::Click({5, 5}); }, +[] { user::PressKey(platform::Key::Escape); }}) {
        user::Click(kOnTheSignpost);
        RunFor(100);
        // Without this the skip could land in the yard, and the check after it would pass without
        // proving a thing.
        ASSERT_EQ(Scene(), "intromovie");
        skip();
        RunFor(100);
        EXPECT_EQ(Scene(), "yard");
    }
    // Escape ends the intro, not the game.
    EXPECT_FALSE(game->IsQuitting());
    // The missing first letter lets this match both "Error" and "error".
    EXPECT_THAT(ReadLog(), Not(HasSubstr("rror")));
}

// The measure is the largest jump between neighbouring samples. An undisturbed run gives the
// limit, and a skipped run must stay within it.
TEST_F(GameTest, SkippingTheIntroDoesNotClick) {
    platform::Mixer& mixer = *platform::Mixer::Get();
    const auto recorded = [&](const std::function<void()>& run) {
        mixer.StartRecording();
        run();
        return Heard{mixer.TakeRecording(), mixer.OutputRate()};
    };
    // Steps by single milliseconds, so a recording ends right after the scene changes.
    const auto runIntro = [&] {
        while (Scene() == "intromovie") RunFor(1);
    };

    Start();
    ASSERT_EQ(Scene(), "intromovie");
    const int ownStep = recorded(runIntro).LargestStep();
    ASSERT_GT(ownStep, 0);

    // Clicked where cutting the sound in one sample would make a step larger than any of its own.
    user::Click(kOnTheSignpost);
    RunFor(100);
    ASSERT_EQ(Scene(), "intromovie");
    platform::StereoFrame last;
    // If the largest step of its own were 900, this would wait for a sample of at least 901 either
    // side of zero. Dropping from there to silence at once would be a step of 901 and fail the
    // test.
    for (int waited = 0; std::abs(last.left) <= ownStep; ++waited) {
        ASSERT_LT(waited, 4000) << "never that loud";
        last = recorded([this] { RunFor(1); }).frames.back();
    }
    user::Click({5, 5});
    Heard skip = recorded(runIntro);
    EXPECT_EQ(Scene(), "yard");
    // The recording starts after the click, so the frame before it is put in front. Otherwise a
    // jump exactly at the click would go unseen.
    skip.frames.insert(skip.frames.begin(), last);
    EXPECT_LE(skip.LargestStep(), ownStep);
}

TEST_F(GameTest, WithoutAMovieThatPlaysTheIntroLeadsStraightOnAndSaysWhy) {
    // Kept in memory, because each case deletes or replaces the file on disc.
    const Bytes movie = ReadFile("sample/cd/smk/Intro.smk");
    // Overwrites bytes in a copy and leaves the original alone. The bytes must fit within the
    // movie, as nothing checks the offset.
    const auto damaged = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes copy = movie;
        std::ranges::copy(bytes, copy.begin() + at);
        return copy;
    };
    const std::string unplayable = "Error: movie sample/cd/smk/Intro.smk cannot be played: ";
    const std::pair<std::optional<Bytes>, std::string> cases[] = {
        {std::nullopt, "Error loading movie smk/Intro.smk: couldn't find!\n"},
        {Bytes(movie.begin(), movie.begin() + 5000),
         unplayable + "the file is shorter than its header and frame table say.\n"},
        // The size of the trees, and the signature.
        {damaged(52, {0xFF, 0xFF, 0xFF, 0}), unplayable + "the file is shorter than its header and frame table say.\n"},
        {damaged(0, {'S', 'M', 'K', '1'}), "Error getting Smacker info for movie smk/Intro.smk!\n"},
    };
    for (const auto& [bytes, logged] : cases) {
        SCOPED_TRACE(logged);
        std::filesystem::remove("sample/cd/smk/Intro.smk");
        if (bytes) WriteFile("sample/cd/smk/Intro.smk", *bytes);
        // Removed so that the log begins with what this start reports.
        std::filesystem::remove("log.txt");
        Start();
        // Far shorter than the intro, so being in the yard means it never held the game up.
        RunFor(10);
        EXPECT_EQ(Scene(), "yard");
        EXPECT_THAT(ReadLog(), testing::StartsWith(logged));
        game.reset();
        platform::ShutDown();
    }
}

TEST_F(GameTest, EachFigureAnswersAPressAndCalmsDownAgain) {
    // An unknown node is logged and passed over, and the game opens in the yard instead of the
    // intro.
    Start("-node stable");
    ASSERT_EQ(Scene(), "yard");
    EXPECT_THAT(ReadLog(), HasSubstr("Unknown node \"stable\""));

    const std::tuple<const char*, platform::Point, const char*> figures[] = {
        {"horse", kOnTheHorse, "whinny"}, {"hen", kOnTheHen, "cluck"}, {"bell", kOnTheBell, "bell"}};
    for (const auto& [name, point, sound] : figures) {
        user::MovePointer(point);
        RunFor(50);  // The pointer is drawn there now, and must let the press through.
        user::Click(point);
        RunFor(100);
        // Sequence 1 is the answer to a press and 0 is rest.
        EXPECT_EQ(QxNode::FindAnim(name)->GetSequenceIndex(), 1) << name;
        EXPECT_TRUE(game->SoundStatus(sound)) << name;
        RunFor(3000);
        EXPECT_EQ(QxNode::FindAnim(name)->GetSequenceIndex(), 0) << name;
    }
    // With 3,150 ms for each of the three figures before it, this brings the time to about 24
    // seconds.
    RunFor(15'000);
    EXPECT_TRUE(game->SoundStatus("yard music")) << "it loops";
    EXPECT_THAT(ReadLog(), Not(HasSubstr("rror")));
}

TEST_F(GameTest, TheYardLooksTheSameOnEveryDesktop) {
    // The first point lies 4 right of and 10 below where the pointer is put, so it falls inside
    // its picture.
    constexpr platform::Point kOnThePointer = {404, 30}, kOnTheStrip = {630, 2};
    const platform::Point points[] = {{320, 100}, {60, 200}, kOnTheHorse, kOnTheBell, kOnThePointer, kOnTheStrip};
    std::vector<platform::Color> first;
    for (const char* screen : {"", "'Use DirectDraw' = 0", "'Use DirectDraw' = 0\n'Desktop Depth' = 32"}) {
        WriteUserSettings(std::string("'Debug Display' = 1\n") + screen);
        Start("-node yard");
        user::MovePointer({400, 20});
        RunFor(100);
        std::vector<platform::Color> colors;
        for (const platform::Point point : points) colors.push_back(ColorAt(point));
        // The first run is compared with itself. The two colour checks below are what would catch
        // all three desktops being wrong in the same way.
        if (first.empty()) first = colors;
        EXPECT_TRUE(colors == first) << screen;
        EXPECT_TRUE(ColorAt(kOnTheStrip) == platform::kBlack) << "the overlay has found its font";
        EXPECT_GT(ColorAt(kOnThePointer).red, ColorAt(kOnThePointer).blue) << "not the sky";
        game.reset();
        platform::ShutDown();
    }
}

TEST_F(GameTest, SaysInABoxWhatKeepsItFromStarting) {
    const std::string user = platform::Settings::UserFile("Dovrin", "Paddock", "1.0").string();
    // A box names the file the bad path came from: the user's if that sets it, else the installed
    // one.
    const std::string installed = std::filesystem::absolute("settings.toml").string();
    const std::string insertDisc =
        "Paddock cannot find common.lmr in its CD folder.\n"
        "Please insert the disc, or correct \"CD Path\" in the file ";
    struct Case {
        std::string settings;
        // Empty for nothing to remove. It must not be null, since its first character is read.
        const char* removed;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"'Use DirectDraw' = 0\n'Desktop Width' = 320\n'Desktop Height' = 200",
         "",
         {std::string(StringTableEntry(QxStringId::NoDisplayMode)),
          "Paddock has met an unexpected error and must stop.\n"
          "A data file may be missing or damaged; the file " +
              std::filesystem::absolute("log.txt").string() + " tells more."}},
        {"'HD Path' = 'sample/nowhere'",
         "",
         {"Paddock cannot find its data files in its HD folder.\nPlease correct \"HD Path\" in the file " + user +
          "."}},
        {"",
         "sample/hd",
         {"Paddock cannot find its data files in its HD folder.\n"
          "Please correct \"HD Path\" in the file " +
          installed + "."}},
        {"'CD Path' = 'sample/hd'", "", {insertDisc + user + "."}},
        {"", "sample/cd/common.lmr", {insertDisc + installed + "."}},
        {"'CD Path' = 1",
         "",
         {"Paddock does not know where its data files are.\n"
          "Please set \"HD Path\" and \"CD Path\" in the file " +
          user + "."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings + c.removed);
        WriteUserSettings(c.settings);
        if (*c.removed) std::filesystem::remove_all(c.removed);
        // Start is not used here, because it would go on to prepare the game even after init had
        // failed.
        LumoWinStoreStartInfo("");
        game.emplace();
        ASSERT_FALSE(platform::Screen::Get().SetDesktop(game->ReadDisplaySettings().desktop));
        game->init();
        user::CloseWindow();  // Should the game get as far as its main loop, that ends it.
        // Some failures may already show in init, and then the main loop must not be entered.
        if (!game->IsQuitting()) game->Run();
        EXPECT_TRUE(game->HasFailed());
        std::vector<std::string> boxes;
        for (const platform::MessageBox& box : platform::ShownMessageBoxes()) boxes.push_back(box.text);
        // Compares the whole list in order, so a box too many fails as well. The first case
        // expects two, the particular message and then the general one.
        EXPECT_EQ(boxes, c.boxes);
        game.reset();
        platform::ShutDown();
        if (*c.removed) {
            std::filesystem::remove_all("sample");
            std::filesystem::remove("settings.toml");
            InstallSample();
        }
    }
}

// Counts the entries Linux lists for this process. The listing's own descriptor is among them, so
// only differences between two counts mean something.
size_t OpenDescriptors() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
}

// The seed is fixed so that a failure can be repeated.
TEST_F(GameTest, AThousandSceneSwitchesLeaveNothingBehind) {
    std::mt19937 random(1998);
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    const auto fidget = [&] {
        constexpr platform::Point kFigures[] = {kOnTheHorse, kOnTheHen, kOnTheBell, kOnTheSignpost};
        constexpr platform::Key kKeys[] = {platform::Key::Return, platform::Key::Left, platform::Key::Other};
        switch (below(6)) {
            case 0: user::Click(kFigures[below(4)]); break;
            case 1: user::Click({below(640), below(480)}, platform::MouseButton{below(2)}); break;
            case 2: user::PressKey(kKeys[below(3)]); break;
            case 3: user::Activate(below(2) == 0); break;
            case 4: below(2) == 0 ? platform::TakeDisplayAway() : platform::GiveDisplayBack(); break;
            default: user::MovePointer({below(640), below(480)});
        }
        // From 1 to 60 ms, so the next action can fall at different moments of a scene.
        RunFor(1 + below(60));
    };
    const auto play = [&](int switches) {
        for (int i = 0; i < switches; ++i) {
            const std::string next = Scene() == "yard" ? "intromovie" : "yard";
            game->GoToNode(next, below(4) == 0 ? 0 : 16, below(2) == 0);
            // A single pass, so the actions that follow come as soon after the switch as possible.
            loop_.RunPass();
            for (int action = below(4); action > 0; --action) fidget();
            // An action may have left the window inactive. A display taken away is not given back
            // here, so later switches can also happen without one.
            user::Activate(true);
            RunFor(2);
        }
        // The same state each time, to count in.
        platform::GiveDisplayBack();
        // Ends one second into the yard, whatever the random actions did before.
        for (const char* scene : {"intromovie", "yard"}) {
            game->GoToNode(scene);
            RunFor(1000);
        }
    };

    Start();
    // A warm-up, so that what is set up once and then kept is already in the first count.
    play(50);
    const size_t descriptors = OpenDescriptors(), bytes = AllocatedBytes();
    // The allowance of 16,000 bytes comes to 16 for each of these switches.
    play(1000);
    EXPECT_EQ(OpenDescriptors(), descriptors);
    // Less than the smallest allocation for each switch.
    EXPECT_LT(AllocatedBytes(), bytes + 16'000);
    EXPECT_FALSE(game->IsQuitting());
    EXPECT_THAT(ReadLog(), Not(HasSubstr("rror")));
}

}  // namespace
