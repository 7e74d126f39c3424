/*
 * Runs the application on a simulated platform and checks its start, settings, message boxes,
 * input and shutdown. The first App() call starts the program, so whatever the start depends on is
 * arranged before it, and EndProgram() ends that run so that the next App() starts another. The
 * tables of cases use this to run the program once for each row. A failed start is checked through
 * HasFailed(), the text of GetFailure() and the boxes that BoxTexts() lists, which have to agree.
 */
#include "engine/core/LumoLog.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/window/LumoWinDisplay.h"
#include "framework/FrameworkFixture.h"
#include "platform/audio/SoundDriver.h"
#include "platform/display/DisplayDriver.h"
#include "platform/display/Input.h"
#include "platform/display/MessageQueue.h"
#include "sample/writers/WaveWriter.h"
#include "support/FileOpens.h"
#include "support/Listen.h"

namespace {

using platform::PixelFormat;
using platform::ScreenMode;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// As a folder message names it.
std::string Named(const std::filesystem::path& settingsFile) {
    // Boxes give the full path, so a relative name is made absolute and normalised before it is
    // compared.
    return std::filesystem::absolute(settingsFile).lexically_normal().string();
}

std::string UserFile() { return Named(platform::Settings::UserFile("Maker", "Game", "1.0")); }

std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const platform::MessageBox& box : platform::ShownMessageBoxes()) texts.push_back(box.text);
    return texts;
}

class QxApplicationTest : public FrameworkTest {};

TEST_F(QxApplicationTest, StartsWithItsDefaultsAndGivesTheDesktopBack) {
    const ScreenMode desktop{1024, 768, PixelFormat::Rgb32};
    // Set before the first App(), so that this is the mode which the application finds and has to
    // give back.
    ASSERT_FALSE(platform::Screen::Get().SetDesktop(desktop));

    EXPECT_FALSE(App().HasFailed());
    EXPECT_THAT(BoxTexts(), IsEmpty());
    EXPECT_EQ(platform::Screen::Get().GetMode(), ScreenMode());
    EXPECT_EQ(App().GetDisplay()->GetWindow().GetTitle(), "Game");
    EXPECT_NE(App().GetSoundDriver(), nullptr);
    EXPECT_FALSE(platform::IsCursorVisible());

    application_.reset();
    EXPECT_EQ(platform::Screen::Get().GetMode(), desktop);
    EXPECT_TRUE(platform::IsCursorVisible());
}

TEST_F(QxApplicationTest, ChoosesTheDisplayModeThatSuitsItsPicturesBest) {
    // kExact is the default ScreenMode, which the start with nothing changed also ends up in.
    constexpr ScreenMode kSmall{320, 200}, kExact{}, kLarge{800, 600}, kHuge{1024, 768};
    constexpr ScreenMode kDeep{640, 480, PixelFormat::Rgb565}, kLargeDeep{800, 600, PixelFormat::Rgb32};
    struct Case {
        std::vector<ScreenMode> offered;
        std::optional<ScreenMode> chosen;
        std::vector<std::string> boxes;
    };
    // The exact mode wins wherever it stands in the list. Without it, 1024 x 768 in the default
    // format is preferred to 640 x 480 in Rgb565. Where only deeper formats are large enough, one
    // of them is taken after a box and the start succeeds. 320 x 200 and 640 x 400 are too small
    // and end the start with two boxes; an empty list ends it with the second of these alone.
    const Case cases[] = {
        {{kDeep, kLarge, kExact, kSmall}, kExact, {}},
        {{kSmall, kDeep, kHuge, kLarge}, kHuge, {}},
        {{kSmall, kLargeDeep, kDeep}, kLargeDeep, {"string 1"}},
        {{kSmall}, std::nullopt, {"string 2", "string 6"}},
        {{kLargeDeep}, kLargeDeep, {"string 1"}},
        {{kSmall, {640, 400}}, std::nullopt, {"string 2", "string 6"}},
        {{}, std::nullopt, {"string 6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        // The list belongs to the platform's driver, not to the application, so it is rewritten
        // before each start.
        std::vector<platform::DisplayMode>& modes = platform::DisplayDrivers().front().modes;
        modes.clear();
        for (const ScreenMode& mode : c.offered) modes.push_back(platform::DisplayMode::Of(mode));

        EXPECT_EQ(App().HasFailed(), !c.chosen);
        EXPECT_EQ(App().IsQuitting(), !c.chosen);
        EXPECT_EQ(BoxTexts(), c.boxes);
        if (c.chosen)
            EXPECT_EQ(platform::Screen::Get().GetMode(), c.chosen);
        else
            EXPECT_THAT(App().GetFailure(), testing::StartsWith(c.boxes.front()));
        EndProgram();
    }
    EXPECT_THAT(ReadLog(), HasSubstr("caught in QxApplication::init(): LMR Exception: Bad configuration"));
}

TEST_F(QxApplicationTest, ReadsItsFoldersOrSaysWhyItCannot) {
    struct Case {
        std::string installed;
        std::string user;
        std::string folders;
        std::string failure;
        std::string corrected;  ///< The settings file that the box names.
        std::string damage = {};
    };
    const std::string both = "'HD Path' = 'a'\n'CD Path' = 'b\\'\n", installed = Named("settings.toml");
    const std::string damaged = "\nThe file " + installed + " is damaged at line 4, column 1: ";
    const Case cases[] = {
        {both + "'Debug CD Path' = 'c'", "", "a\\ b\\", "", ""},
        {both + "'Debug CD Path' = 'c'\n'Use Debug Paths' = true", "", "a\\ c\\", "", ""},
        {both, "'HD Path' = 'd'", "d\\ b\\", "", ""},
        {"'HD Path' = 'a'", "", "", "The setting \"CD Path\" cannot be read.", UserFile()},
        {"'HD Path' = 1\n'CD Path' = 'b'", "", "", "The setting \"HD Path\" cannot be read.", installed},
        {both, "'CD Path' = 2", "", "The setting \"CD Path\" cannot be read.", UserFile()},
        // A damaged file is the one to correct, and the other still counts.
        {both + "Sound = 1\n\"Sound\" = 0", "", "", "The setting \"HD Path\" cannot be read.", installed,
         damaged + "\"Sound\" is set a second time; it was first set on line 3."},
        {both + "Sound = 1\n\"Sound\" = 0", "'HD Path' = 'd'", "", "The setting \"CD Path\" cannot be read.", installed,
         damaged + "\"Sound\" is set a second time; it was first set on line 3."},
        {both + "'Sound' = 1\nSound = 0", "'HD Path' = 'd'\n'CD Path' = 'e'", "d\\ e\\", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installed + " | " + c.user);
        WriteText("settings.toml", c.installed);
        WriteText("config/Maker/Game/1.0.toml", c.user);
        EXPECT_EQ(App().HasFailed(), !c.failure.empty());
        const std::string box = "string 3 in " + c.corrected + c.damage;
        // This is the constructor with a count and a value: IsQuitting() converts to 0 or 1, so
        // the expected list is empty or holds this one box.
        EXPECT_EQ(BoxTexts(), std::vector<std::string>(App().IsQuitting(), box));
        if (App().HasFailed())
            EXPECT_EQ(App().GetFailure(), box + "\n" + c.failure);
        else
            EXPECT_EQ(App().GetHDPath() + " " + App().GetCDPath(), c.folders);
        // Without this, the next row would still be asking the application that read the previous
        // files.
        EndProgram();
    }
    // Once in each run that meets it, and no value is said to be missing for it.
    const std::string log = ReadLog();
    EXPECT_THAT(log, HasSubstr("Unable to read \"Debug HD Path\" registry key: 2\n"));
    const std::string told =
        "Error in settings file settings.toml:4:1: \"Sound\" is set a second time; it was first "
        "set on line 3\n";
    std::vector<std::string> lines;
    // Each piece keeps its newline, so that it can equal told as a whole line. The damaged file
    // stands in the last three rows, which makes three lines at one for each run.
    for (size_t at = 0, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(log.substr(at, end - at + 1));
    EXPECT_EQ(std::ranges::count(lines, told), 3);
    EXPECT_THAT(log, Not(HasSubstr("Unable to read \"HD Path\" registry key: 2\n")));
}

TEST_F(QxApplicationTest, AStartReadsEachSettingsFileOnce) {
    WriteText("settings.toml", "'HD Path' = 'a'\n'CD Path' = 'b'\n");
    WriteText("config/Maker/Game/1.0.toml", "Sound = 1\n");
    Age("settings.toml");
    Age("config/Maker/Game/1.0.toml");
    // Counting begins once the files are written, so the writes above are left out, while the
    // lookup of Sound below is included.
    FileOpens installed("settings.toml"), user("config/Maker/Game/1.0.toml");
    EXPECT_FALSE(App().HasFailed());
    uint32_t value = 0;
    // The default passed in is the opposite of the stored value, here and in the second read, so
    // the result can only come from the file.
    App().ReadRegistryDword("Sound", 0, value);
    EXPECT_EQ(value, 1U);
    EXPECT_EQ(installed.Take(), 1);
    EXPECT_EQ(user.Take(), 1);

    WriteText("config/Maker/Game/1.0.toml", "Sound = 0\n");
    // The file has changed since it was read, and the same run has to notice that without a
    // restart.
    App().ReadRegistryDword("Sound", 1, value);
    EXPECT_EQ(value, 0U);
}

TEST_F(QxApplicationTest, AWrittenSettingHoldsInTheNextRun) {
    EXPECT_FALSE(App().WriteRegistryDword("Sound", 0));
    EXPECT_THAT(ReadText("config/Maker/Game/1.0.toml"), HasSubstr("Sound = 0"));
    EndProgram();

    // With Sound at 0 there is no driver at all, and going to a node has to work with that null
    // pointer.
    EXPECT_EQ(App().GetSoundDriver(), nullptr);
    Enter("yard");
    App().GoToNode("yard", 16, true);
    RunPass();
    EXPECT_EQ(IndexAt(0, 0), kBackgroundIndex);
}

TEST_F(QxApplicationTest, ANumberWrittenAsTextReadsAsItsDefault) {
    Set("Sound", "yes");
    EXPECT_NE(App().GetSoundDriver(), nullptr) << "on, as it is by default";
    uint32_t value = 0;
    // The stored text is no number, so the default that the caller passes comes back, here 7.
    App().ReadRegistryDword("Sound", 7, value);
    EXPECT_EQ(value, 7U);
}

TEST_F(QxApplicationTest, AsksForTheDiscUntilItIsThereOrTheUserGivesUp) {
    // The user's own setting holds over the installation's, so it is the one to correct.
    Set("CD Path", "cd");
    App();
    // BoxTexts() already counts the box being answered. The first box gets Retry with no file in
    // place; the file is written during the second, so its Retry succeeds and CheckCD() returns
    // true. The third, after the file is removed, gets Cancel and CheckCD() returns false.
    platform::AnswerMessageBoxes([](const platform::MessageBox& box) {
        EXPECT_EQ(box.caption, "string 5");
        EXPECT_EQ(box.buttons, platform::MessageBoxButtons::RetryCancel);
        // Drawing is suspended and the cursor shown only while the box is up; the checks after
        // CheckCD() expect both to be undone.
        EXPECT_TRUE(QxDrawSuspended && platform::IsCursorVisible());
        // The name is in upper case on the disc and in lower case in the message, so the lookup
        // must ignore case.
        if (BoxTexts().size() == 2) WriteText("cd/COMMON.LMR", "");
        return BoxTexts().size() <= 2 ? platform::MessageBoxAnswer::Retry : platform::MessageBoxAnswer::Cancel;
    });
    EXPECT_TRUE(App().CheckCD());
    EXPECT_THAT(BoxTexts(), ElementsAre("string 4 in " + UserFile(), "string 4 in " + UserFile()));
    EXPECT_FALSE(App().HasFailed() || QxDrawSuspended || platform::IsCursorVisible());

    std::filesystem::remove("cd/COMMON.LMR");
    EXPECT_FALSE(App().CheckCD());
    EXPECT_THAT(App().GetFailure(), HasSubstr("cd/common.lmr"));
    // There is no scene yet to fade out.
    App().Quit();
    EXPECT_TRUE(App().IsQuitting());
}

TEST_F(QxApplicationTest, EveryBoxIsInTheLogBeforeItShows) {
    Set("CD Path", "cd");
    Set("HD Path", "nowhere");
    App();
    // This drops the lines of the start. The callback likewise removes the log after reading it,
    // so an entry of logged holds what came with one box.
    std::filesystem::remove("log.txt");
    std::vector<std::string> logged;
    platform::AnswerMessageBoxes([&](const platform::MessageBox&) {
        // The box is waiting for its answer at this point, so whatever is read here was logged
        // before it.
        logged.push_back(ReadLog());
        std::filesystem::remove("log.txt");
        return platform::MessageBoxAnswer::Cancel;
    });
    App().CheckCD();
    App().CheckHD(std::vector<std::string>{"yard.lmr"});
    App().TellError("LMR Exception: Null (0). File: a.cpp. Line: 1.");
    // Where no log file can be begun, the box says where one was looked for.
    LumoSetNoLogFile({"/a/log.txt", "/b/log.txt"});
    App().TellError("LMR Exception: Null (0). File: a.cpp. Line: 2.");
    LumoSetLogFolder({});

    EXPECT_THAT(logged, ElementsAre("Message box: string 4 in " + UserFile() + "\nNot found: cd/common.lmr\n",
                                    "Message box: string 9 in " + UserFile() + "\nNot found: nowhere/\n",
                                    // The report is logged by the code that catches it.
                                    "Message box: string 6\n", ""));
    EXPECT_EQ(BoxTexts().back(), "string 10 at /a/log.txt\n/b/log.txt");
    // Three more boxes followed, yet GetFailure() still gives the first failure.
    EXPECT_EQ(App().GetFailure(), "string 4 in " + UserFile() + "\nNot found: cd/common.lmr");
}

TEST_F(QxApplicationTest, FindsADataFileInTheHDFolderOrSaysWhyItCannot) {
    const std::vector<std::string> dataFiles = {"common.lmr", "yard.lmr"};
    struct Case {
        const char* hdPath;
        const char* file;
        std::string failure;
    };
    // One of the data files is enough, in either case, and the path may end in a backslash or not.
    // A file under cd does not count.
    const Case cases[] = {
        {"hd", "hd/YARD.LMR", ""},
        {"hd\\", "hd/common.lmr", ""},
        {"hd", "cd/yard.lmr", "None of the data files is in hd/"},
        {"nowhere", "cd/yard.lmr", "Not found: nowhere/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Set("HD Path", c.hdPath);
        WriteText(c.file, "");
        EXPECT_EQ(App().CheckHD(dataFiles), c.failure.empty());
        const std::string box = "string 9 in " + UserFile();
        EXPECT_EQ(BoxTexts(), std::vector<std::string>(App().HasFailed(), box));
        EXPECT_EQ(App().GetFailure(), c.failure.empty() ? "" : box + "\n" + c.failure);
        // Only the file goes and the folder hd stays. The third row can therefore be told that hd
        // has none of the data files, where the fourth is told that its folder is not found.
        std::filesystem::remove(c.file);
        EndProgram();
    }
}

TEST_F(QxApplicationTest, RoutesButtonsAndKeysToTheScene) {
    App();
    // No scene has been entered yet, so this click must be handled without leaving an event in the
    // list below.
    platform::user::Click({1, 2});
    RunFor(5);
    Enter();
    platform::user::Click({3, 4});
    platform::user::Click({5, 6}, platform::MouseButton::Right);
    platform::user::PressKey(platform::Key::Left);
    platform::user::ReleaseKey(platform::Key::Left);
    // The request goes to the scene as QuitRequested. The scene does nothing about it here, so the
    // application is not quitting afterwards.
    platform::PostMessage({.kind = platform::MessageKind::Quit});
    RunFor(5);
    EXPECT_THAT(events_.Take(), ElementsAre("LeftButtonDown 3 4", "LeftButtonUp 3 4", "RightButtonDown 5 6",
                                            "RightButtonUp 5 6", "KeyDown 6", "KeyUp 6", "QuitRequested"));
    EXPECT_FALSE(App().IsQuitting());
}

class QxApplicationScreenTest : public FrameworkScreenTest {};

TEST_P(QxApplicationScreenTest, RestsInTheBackgroundAndRepaintsOnItsReturn) {
    SceneFile("yard").AddSound("hum", sample::WriteTone({}, 440, 500)).Save("hd/yard.lmr");
    Enter();
    App().PlaySound("hum");

    platform::user::Activate(false);
    RunFor(1000);
    // Leaving raises the count to 1, and the return has to bring it back to 0.
    EXPECT_EQ(Scene().GetPauseCount(), 1);
    EXPECT_TRUE(platform::IsCursorVisible());
    EXPECT_EQ(Listen(50).SoundingFrames(), 0u);
    // Another program draws over the window.
    platform::Screen::Get().GetFrameBuffer().Fill({0, 0, 50, 50}, 0);

    platform::user::Activate(true);
    RunFor(5);
    EXPECT_EQ(Scene().GetPauseCount(), 0);
    EXPECT_FALSE(platform::IsCursorVisible());
    EXPECT_NEAR(Listen(50).Pitch(), 440, 5);
    EXPECT_EQ(IndexAt(10, 10), kBackgroundIndex);
}

TEST_P(QxApplicationScreenTest, ClosingTheWindowFadesOutAndEndsTheLoop) {
    SceneFile("yard").Save("hd/yard.lmr");
    App().GoToNode("yard");
    // The handler has to be in place before Run(), which returns only when the loop ends: closing
    // the window is the one thing here that ends it.
    events_.On("Start yard", platform::user::CloseWindow);
    App().Run();

    EXPECT_THAT(events_.Take(), ElementsAre("NodeCreating", "Created yard", "Start yard", "QuitRequested"));
    // The fade is complete by the time Run() returns: the middle of the screen is black and the
    // master volume is 0.
    EXPECT_EQ(ColorAt(320, 240), platform::kBlack);
    EXPECT_EQ(App().GetSoundDriver()->MasterVolume(), 0);
    EXPECT_FALSE(App().HasFailed());
    EXPECT_TRUE(platform::IsCursorVisible());
}

RUN_ON_EVERY_SCREEN(QxApplicationScreenTest);

TEST_F(QxApplicationTest, TakesTheSystemPaletteBackFromAnotherProgram) {
    for (const uint32_t ownDriver : {1, 0}) {
        // The screen and the setting are chosen before Enter() starts the program, so each round
        // needs its own run.
        UseScreen(kGdi8);
        Set("Use Qx Palette Driver", ownDriver);
        Enter();
        for (const auto kind : {platform::MessageKind::PaletteChanged, platform::MessageKind::QueryNewPalette}) {
            // White entries stand for the other program's palette. No pass runs after Send(), so
            // the handling of the message must itself bring the colours back.
            platform::Screen::Get().SetPalette(0, std::vector(256, platform::kWhite));
            App().GetDisplay()->GetWindow().Send({.kind = kind});
            EXPECT_EQ(IndexAt(0, 0), kBackgroundIndex) << ownDriver;
        }
        EndProgram();
    }
}

}  // namespace
