// The real program, in a real window, worked by mouse and keyboard. Under the sanitizers a leak shows in its exit
// status.

#include <gmock/gmock.h>

#include <algorithm>
#include <complex>
#include <csignal>
#include <cstring>
#include <thread>

#include "platform/system/Beacon.h"
#include "platform/system/Settings.h"
#include "sample/art/Sounds.h"
#include "support/SampleInstallation.h"
#include "support/VirtualDisplay.h"

namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
namespace fs = std::filesystem;

// The picture is shown at twice its size, between two black bars.
constexpr int kScale = 2, kBar = 160;
// Points in the game's own picture of 640 x 480, which OnDisplay turns into display pixels.
constexpr platform::Point kInTheSky = {320, 10}, kOnTheBarn = {60, 195};

// The bars stand left and right, so only x is shifted: (320, 10) becomes (160 + 640, 20) = (800,
// 20).
platform::Point OnDisplay(platform::Point point) { return {kBar + point.x * kScale, point.y * kScale}; }

// The colour of one point of the game's picture. Storing into eight bits drops the higher
// channels, so the shifts need no masks: 0xC81E0A gives red 0xC8, green 0x1E and blue 0x0A.
struct Rgb {
    Rgb(const Screenshot& shot, platform::Point point) {
        const uint32_t pixel = shot.At(OnDisplay(point).x, OnDisplay(point).y);
        red = pixel >> 16, green = pixel >> 8, blue = pixel;
    }
    uint8_t red, green, blue;
};

// Both points must match: a letter of strong red and green, and a sky that is blue with little
// green. Either alone could turn up in another scene.
bool ShowsTitle(const Screenshot& shot) {
    const Rgb stemOfTheP(shot, {114, 130}), sky(shot, kInTheSky);
    return stemOfTheP.red > 240 && stemOfTheP.green > 200 && sky.blue > 130 && sky.green < 100;
}

/// Of the barn's red, where the intro has sky; 0 when the barn is not there.
int BarnBrightness(const Screenshot& shot) {
    // Red must be more than twice the blue, which holds at any brightness: red 150 with blue 60
    // passes and gives 150, while a blue sky gives 0.
    const Rgb barn(shot, kOnTheBarn);
    return barn.red > 2 * barn.blue ? barn.red : 0;
}

// The bright sky tells the finished yard from one that is still fading in, where the barn can
// already be recognised.
bool ShowsYard(const Screenshot& shot) { return BarnBrightness(shot) > 0 && Rgb(shot, kInTheSky).blue > 215; }

/// The pixels left of the bell's hook, which only the swinging bell covers.
std::vector<uint32_t> BesideTheBell(const Screenshot& shot) {
    // A strip one point wide and 20 high. Callers compare it with an earlier strip, so a single
    // changed pixel counts as a swing.
    std::vector<uint32_t> pixels;
    for (int y = 14; y < 34; ++y) {
        const platform::Point point = OnDisplay(Within(sample::kBellPlace, 9, y));
        pixels.push_back(shot.At(point.x, point.y));
    }
    return pixels;
}

// Gives each test a virtual display of 1600 x 960, the sample data, and the program in the current
// folder. Tests watch the program from outside: by screenshots, by the sound file that it writes,
// and by its log, error output and exit status.
class ProgramTest : public testing::Test {
protected:
    explicit ProgramTest(int depth = 24) : display(640 * kScale + 2 * kBar, 480 * kScale, depth) {
        InstallSample();
        // The program runs in the folder of its own file.
        const fs::path program = platform::ProgramFile().parent_path() / "paddock";
        // With an error code the link fails without throwing, for instance across file systems,
        // and the program is copied instead.
        std::error_code notLinked;
        fs::create_hard_link(program, "paddock", notLinked);
        if (notLinked) fs::copy(program, "paddock");
    }

    // SDL's disk driver writes the sound to a file instead of a device. LastSound reads
    // "sound.raw", so a second program that runs beside the first needs another file name.
    static ChildProcess Start(std::vector<std::string> arguments = {}, const std::string& soundFile = "sound.raw",
                              std::vector<std::string> environment = {}) {
        arguments.insert(arguments.begin(), fs::absolute("paddock"));
        environment.insert(environment.end(), {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + soundFile});
        return ChildProcess(arguments, environment);
    }

    // Takes a new screenshot for each try. The parameter is a plain function pointer, so a lambda
    // passed here cannot capture.
    bool WaitFor(bool (*sight)(const Screenshot&)) const {
        return Eventually([&] { return sight(display.TakeScreenshot()); });
    }

    /// Once the yard's music plays, the switch is over and input counts again.
    VirtualDisplay::WindowId WaitForYard() const {
        // The checks below are EXPECT and not ASSERT, because a fatal assertion can only be used
        // in a function that returns void.
        const VirtualDisplay::WindowId window = display.WaitForWindow("Paddock");
        display.Focus(window);
        EXPECT_TRUE(WaitFor(ShowsYard));
        EXPECT_TRUE(Eventually([] { return Loudness() > 0; }));
        return window;
    }

    /// The left channel of the last fifth of a second that the program has played.
    static std::vector<int16_t> LastSound() {
        // A frame is two interleaved 16-bit samples, of which the first is the left one.
        constexpr size_t kFrameBytes = 4, kFrames = sample::kSampleRate / 5;
        const Bytes bytes = ReadFile("sound.raw");
        std::vector<int16_t> samples(std::min(kFrames, bytes.size() / kFrameBytes));
        // The division leaves out a frame that is only partly written: 4010 bytes count as 1002
        // frames. A file shorter than a fifth of a second is taken whole.
        const size_t first = bytes.size() / kFrameBytes - samples.size();
        for (size_t i = 0; i < samples.size(); ++i) std::memcpy(&samples[i], &bytes[(first + i) * kFrameBytes], 2);
        return samples;
    }

    // The peak of the latest sound; 0 means pure silence, or nothing played yet. The samples are
    // widened to int first, so even -32768 has an absolute value.
    static int Loudness() {
        int peak = 0;
        for (const int16_t sample : LastSound()) peak = std::max(peak, std::abs(sample));
        return peak;
    }

    /// The bell has an overtone on B flat, a note that the music never plays.
    static bool BellIsHeard() {
        const std::vector<int16_t> samples = LastSound();
        // Correlates the sound with a 933 Hz tone, which is one term of a Fourier transform. A
        // tone at that pitch adds up over the samples, while others largely cancel out.
        std::complex<double> sum;
        for (size_t i = 0; i < samples.size(); ++i)
            sum +=
                std::polar(1.0, 2 * std::numbers::pi * 933 * i / sample::kSampleRate) * static_cast<double>(samples[i]);
        // A steady tone of amplitude A adds up to about A / 2 for each sample, so the limit of 300
        // stands for an amplitude near 600. With no samples, 0 > 0 is false.
        return std::abs(sum) > 300.0 * samples.size();
    }

    /// Runs the program until it fails, and answers what it said. A message box gets the key, and must come.
    /// Without a window of the program's own, the box is the only one.
    std::string Failure(const char* key, const std::vector<std::string>& environment = {},
                        size_t windowsWithBox = 2) const {
        ChildProcess program = Start({"-node", "yard"}, "sound.raw", environment);
        bool boxShown = false;
        // While the expected number of windows is open, each try focuses the last one and sends
        // the key again, until the program has ended. Counting the windows keeps the key from
        // going to the program's window before the box is there.
        EXPECT_TRUE(Eventually([&] {
            if (const auto windows = display.FindWindows("Paddock"); key && windows.size() == windowsWithBox) {
                display.Focus(windows.back());
                display.Key(key);
                boxShown = true;
            }
            return !program.IsRunning();
        }));
        EXPECT_EQ(boxShown, key != nullptr);
        EXPECT_EQ(program.WaitForExit(), 1);
        // AddressSanitizer also ends a program with status 1 by default, so the status alone would
        // not tell its report from the expected failure.
        EXPECT_THAT(program.GetErrors(), testing::Not(HasSubstr("Sanitizer")));
        return program.GetErrors();
    }

    // Outlives the programs that a test starts, since those are locals of the test's body and are
    // destroyed before the fixture.
    VirtualDisplay display;
};

// Runs its tests once with DirectDraw and once without.
class ProgramScreenTest : public ProgramTest, public testing::WithParamInterface<bool> {
protected:
    // The base constructor has installed the sample by now, and no program has started yet, so the
    // setting counts from the first start. The bool is written as 0 or 1.
    ProgramScreenTest() { WriteUserSettings("'Use DirectDraw' = " + std::to_string(GetParam())); }
};

// One whole session: title, yard, a click on the bell, loss of focus, return and Escape.
TEST_P(ProgramScreenTest, PlaysFromTheIntroToEscape) {
    // A log from an earlier run, which the program must keep as log.old.txt; the end of the test
    // looks for it there.
    WriteText("log.txt", "last time");
    ChildProcess program = Start();
    ASSERT_TRUE(WaitFor(ShowsTitle)) << program.GetErrors();
    EXPECT_TRUE(Eventually([] { return Loudness() > 0; }));
    if (GetParam()) {
        // Only the DirectDraw screen fades gradually.
        EXPECT_TRUE(WaitFor([](const Screenshot& shot) { return BarnBrightness(shot) > 0 && !ShowsYard(shot); }));
    }
    const VirtualDisplay::WindowId window = WaitForYard();

    // Sight and sound are both taken before the click. That the bell is not heard yet shows that
    // the music alone does not set off the detector.
    const std::vector<uint32_t> atRest = BesideTheBell(display.TakeScreenshot());
    EXPECT_FALSE(BellIsHeard());
    display.Click(OnDisplay(kOnTheBell).x, OnDisplay(kOnTheBell).y);
    EXPECT_TRUE(Eventually([&] { return BesideTheBell(display.TakeScreenshot()) != atRest; }));
    EXPECT_TRUE(Eventually(BellIsHeard));

    display.FocusElsewhere();
    // Silence has to fill the last fifth of a second of the recording, so the screenshot below is
    // taken when the pause has taken hold.
    EXPECT_TRUE(Eventually([] { return Loudness() == 0; }));
    const Screenshot paused = display.TakeScreenshot();
    std::this_thread::sleep_for(1500ms);  // The hen is never still for so long.
    EXPECT_TRUE(display.TakeScreenshot() == paused);
    display.Focus(window);
    // Picture and sound must both go on; either one alone would not end the wait.
    EXPECT_TRUE(Eventually([&] { return Loudness() > 0 && display.TakeScreenshot() != paused; }));

    display.Key("Escape");
    EXPECT_EQ(program.WaitForExit(), 0) << program.GetErrors();
    EXPECT_EQ(ReadText("log.old.txt"), "last time");
    // The click must also have reached the game's script, not just the picture and the sound.
    EXPECT_THAT(ReadLog(), HasSubstr("ScriptStarted - bell"));
}

TEST_P(ProgramScreenTest, ASecondCopyBringsTheFirstForwardAndClosingEndsIt) {
    ChildProcess program = Start({"-node", "yard"});
    const VirtualDisplay::WindowId window = WaitForYard();
    display.FocusElsewhere();

    EXPECT_EQ(Start({}, "second.raw").WaitForExit(), 0);
    EXPECT_TRUE(Eventually([&] { return display.GetFocus() == window; }));
    // The second copy must leave before it opens its sound or sets the first one's log aside as
    // log.old.txt.
    EXPECT_FALSE(fs::exists("second.raw") || fs::exists("log.old.txt"));

    display.Close(window);
    EXPECT_EQ(program.WaitForExit(), 0) << program.GetErrors();
}

TEST_F(ProgramTest, ASecondCopyThatCannotRaiseTheFirstSaysSo) {
    // The test itself holds the program's name, so the copy started below finds a first one but no
    // window to raise.
    const platform::Beacon starting("Paddock");  // A first copy without a window yet.
    EXPECT_THAT(Failure("Return", {}, 1),
                HasSubstr("paddock: Paddock is running already, but its window cannot be "
                          "brought forward.\nPlease wait until it has started, or end it.\n"));
    // The refused copy must not make a log, which would belong to the copy that is running.
    EXPECT_FALSE(fs::exists("log.txt"));
}

TEST_F(ProgramTest, AMessageBoxEndsWithTheProgram) {
    // A desktop smaller than the 640 x 480 that the program needs brings up the box.
    WriteUserSettings("'Use DirectDraw' = 0\n'Desktop Width' = 320\n'Desktop Height' = 200");
    ChildProcess program = Start();
    ASSERT_TRUE(Eventually([&] { return display.FindWindows("Paddock").size() == 2; })) << program.GetErrors();
    // SIGKILL cannot be caught, so the program gets no chance to close the box itself. The status
    // follows the shell's convention: 128 + 9 = 137.
    kill(program.GetId(), SIGKILL);
    EXPECT_EQ(program.WaitForExit(), 128 + SIGKILL);
    EXPECT_TRUE(Eventually([&] { return display.FindWindows("Paddock").empty(); }));
    // Nothing holds the program's names any more, so the next copy is a first one again.
    EXPECT_THAT(Failure("Return"), HasSubstr("paddock: Paddock needs a display of at least 640 x 480 pixels"));
}

TEST_F(ProgramTest, EndsWithAReasonWhenItsDisplayGoesAway) {
    // A display of the program's own, which goes while the yard is shown, as when the user's session ends.
    ChildProcess server({"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x720x24"});
    // Xvfb chooses a free display and writes its number and a newline. Waiting for the newline
    // keeps a number such as 12 from being read as 1.
    ASSERT_TRUE(Eventually([&] { return server.GetOutput().ends_with('\n'); })) << server.GetErrors();
    const std::string number = server.GetOutput();
    ChildProcess program = Start({"-node", "yard"}, "sound.raw", {"DISPLAY=:" + number.substr(0, number.find('\n'))});
    // The fixture's screenshots show another display, so the error output has to tell when the
    // yard is there.
    ASSERT_TRUE(Eventually([&] { return program.GetErrors().find("Node \"yard\" created") != std::string::npos; }))
        << program.GetErrors();

    kill(server.GetId(), SIGTERM);
    EXPECT_EQ(program.WaitForExit(), 1);
    // The same reason is expected twice below, on standard error and in the log.
    const std::string reason = "the connection to the display :" + number.substr(0, number.find('\n')) + " was lost\n";
    EXPECT_THAT(program.GetErrors(), HasSubstr("paddock: " + reason));
    EXPECT_THAT(ReadLog(), HasSubstr("Error: " + reason));
}

TEST_F(ProgramTest, HasLoggedWhatItsBoxSaysWhenItIsEndedUnderIt) {
    fs::remove("sample/cd/common.lmr");
    ChildProcess program = Start({"-node", "yard"});
    ASSERT_TRUE(Eventually([&] { return display.FindWindows("Paddock").size() == 2; })) << program.GetErrors();
    kill(program.GetId(), SIGKILL);
    EXPECT_EQ(program.WaitForExit(), 128 + SIGKILL);
    // The whole log is compared. The text must be on disk before the box is answered, because the
    // killed program can write nothing afterwards.
    EXPECT_EQ(ReadLog(),
              "Message box: Paddock cannot find common.lmr in its CD folder.\n"
              "Please insert the disc, or correct \"CD Path\" in the file " +
                  fs::absolute("settings.toml").string() + ".\nNot found: sample/cd/common.lmr\n");
}

TEST_F(ProgramTest, NamesADesktopSettingOutOfBoundsAndWhatItMayBe) {
    const std::string userFile = platform::Settings::UserFile("Dovrin", "Paddock", "1.0");
    // Values just outside the bounds, such as 0 pixels and 33 bits, and one far beyond them. Each
    // message must quote the value as it was set.
    const std::pair<const char*, std::string> cases[] = {
        {"'Desktop Width' = 0",
         "\"Desktop Width\" = 0 in the file " + userFile + ", but a display is 1 to 32767 pixels wide."},
        {"'Desktop Width' = -1",
         "\"Desktop Width\" = -1 in the file " + userFile + ", but a display is 1 to 32767 pixels wide."},
        {"'Desktop Height' = 99999999",
         "\"Desktop Height\" = 99999999 in the file " + userFile + ", but a display is 1 to 32767 pixels high."},
        {"'Desktop Depth' = 33",
         "\"Desktop Depth\" = 33 in the file " + userFile + ", but a display is 1 to 32 bits deep."},
    };
    const std::string text =
        "Paddock needs a display of at least 640 x 480 pixels and 256 colours.\n"
        "Please check \"Desktop Width\", \"Desktop Height\" and \"Desktop Depth\" in its settings.\n";
    for (const auto& [settings, detail] : cases) {
        SCOPED_TRACE(settings);
        WriteUserSettings(settings);
        // The box stands alone: the program's window is not open yet.
        EXPECT_THAT(Failure("Return", {}, 1), HasSubstr("paddock: " + text + detail + "\n"));
        // An exact match, so each run must begin a new log; lines left from the case before would
        // fail it.
        EXPECT_EQ(ReadLog(), "Message box: " + text + detail + "\n");
    }
}

TEST_F(ProgramTest, CutsALongPathInWhatItSays) {
    // 131072 letters. The message counts 131073 bytes, as the folder is reported with a slash at
    // its end, and it shows the first 160.
    WriteUserSettings("'HD Path' = '" + std::string(1 << 17, 'a') + "'");
    const std::string errors = Failure("Return");
    EXPECT_THAT(errors, HasSubstr("\nNot found: " + std::string(160, 'a') + "... (131073 bytes, cut)\n"));
    // Bounds the whole output, so the long path may not slip through uncut in some other line.
    EXPECT_LT(errors.size(), 1000U);
    EXPECT_THAT(ReadLog(), HasSubstr("... (131073 bytes, cut)\n"));
}

// The suffix names the screen in the test's name, as in
// On/ProgramScreenTest.PlaysFromTheIntroToEscape/Gdi.
INSTANTIATE_TEST_SUITE_P(On, ProgramScreenTest, testing::Bool(),
                         [](const auto& screen) { return screen.param ? "DirectDraw" : "Gdi"; });

/// Under the test's own configuration folder.
std::string UserFile() { return platform::Settings::UserFile("Dovrin", "Paddock", "1.0"); }

TEST_F(ProgramTest, SaysWhichFolderSettingIsMissing) {
    // Only one of the two folders is set here, yet the advice names both, and the user's file as
    // the place to set them.
    WriteText("settings.toml", "'HD Path' = 'sample/hd'");
    const std::string errors = Failure("Return");
    EXPECT_THAT(errors, HasSubstr("paddock: Paddock does not know where its data files are.\n"
                                  "Please set \"HD Path\" and \"CD Path\" in the file " +
                                  UserFile() + ".\n"));
    EXPECT_THAT(errors, HasSubstr("The setting \"CD Path\" cannot be read."));
    // A missing setting must stop the program before it looks for the data files, or the message
    // would blame the disc.
    EXPECT_THAT(errors, testing::Not(HasSubstr("common.lmr")));
}

TEST_F(ProgramTest, AsksForTheDisc) {
    fs::remove("sample/cd/common.lmr");
    // Escape must close the box as Return does in other tests, and Failure still expects status 1.
    EXPECT_THAT(Failure("Escape"), HasSubstr("paddock: Paddock cannot find common.lmr in its CD folder."));
}

TEST_F(ProgramTest, EndsWithAReasonWhereItCannotPlay) {
    // Each pair holds the user's settings and the start of the message that they must lead to.
    const std::pair<const char*, std::string> cases[] = {
        {"'Use DirectDraw' = 0\n'Desktop Width' = 320\n'Desktop Height' = 200",
         "paddock: Paddock needs a display of at least 640 x 480 pixels and 256 colours."},
        {"'HD Path' = 'sample/nowhere'",
         "paddock: Paddock cannot find its data files in its HD folder.\n"
         "Please correct \"HD Path\" in the file " +
             UserFile() + ".\nNot found: sample/nowhere/\n"},
    };
    for (const auto& [settings, reason] : cases) {
        WriteUserSettings(settings);
        EXPECT_THAT(Failure("Return"), HasSubstr(reason)) << settings;
    }
}

// What the box says when a log could be written; the path in it depends on where that log ended
// up.
std::string UnexpectedError(const fs::path& log) {
    return "paddock: Paddock has met an unexpected error and must stop.\n"
           "A data file may be missing or damaged; the file " +
           log.string() + " tells more.\n";
}

TEST_F(ProgramTest, NamesADamagedSceneFileInABox) {
    // The file still exists but is cut short, so this takes the path of a damaged file and not
    // that of a missing disc.
    fs::resize_file("sample/cd/yard.lmr", 1000);
    const std::string errors = Failure("Return");
    EXPECT_THAT(errors, HasSubstr("Error: can't read data file sample/cd/yard.lmr: LMR Exception: Can't find formatted "
                                  "stream header"));
    EXPECT_THAT(errors, HasSubstr(UnexpectedError(fs::absolute("log.txt"))));
    EXPECT_THAT(ReadLog(), HasSubstr("Unhandled exception caught in lmr_main(): LMR Exception: "));
}

TEST_F(ProgramTest, LogsInTheStateFolderWhereItCannotWriteBesideItself) {
    fs::resize_file("sample/cd/yard.lmr", 1000);
    fs::create_directory("log.txt");  // Even for root, no file can be made there.
    const fs::path home = fs::absolute("home"), state = fs::absolute("state");
    // The first case sets the state folder outright. The second names XDG_STATE_HOME without a
    // value and expects the default of the XDG rules, .local/state under HOME.
    const std::pair<std::vector<std::string>, fs::path> cases[] = {
        {{"XDG_STATE_HOME=" + state.string()}, state / "Dovrin/Paddock/log.txt"},
        {{"XDG_STATE_HOME", "HOME=" + home.string()}, home / ".local/state/Dovrin/Paddock/log.txt"},
    };
    for (const auto& [environment, log] : cases) {
        SCOPED_TRACE(log);
        EXPECT_THAT(Failure("Return", environment), HasSubstr(UnexpectedError(log)));
        EXPECT_THAT(ReadText(log), HasSubstr("Unhandled exception caught in lmr_main()"));
    }
    // The folder in the log's place must be left alone, with nothing written into it.
    EXPECT_TRUE(fs::is_empty("log.txt"));

    // A plain file where the state folder should be: no folder can be made below it, so both
    // places for the log fail.
    WriteText("blocked", "");
    const std::string errors = Failure("Return", {"XDG_STATE_HOME=" + fs::absolute("blocked").string()});
    EXPECT_THAT(errors,
                HasSubstr("paddock: the log can be written neither beside the program nor in " +
                          fs::absolute("blocked/Dovrin/Paddock").string() + "; it goes to standard error alone.\n"));
    // The box then lists both places that were tried, in the order of trying, and gives the error
    // itself, since there is no log to point to.
    EXPECT_THAT(errors, HasSubstr("paddock: Paddock has met an unexpected error and must stop.\n"
                                  "A data file may be missing or damaged, and no log could be written to tell more.\n"
                                  "It was looked for at:\n" +
                                  fs::absolute("log.txt").string() + "\n" +
                                  fs::absolute("blocked/Dovrin/Paddock/log.txt").string() + "\nLMR Exception: "));
    // With no file, the log goes to standard error, the box's text too.
    EXPECT_THAT(errors, HasSubstr("Message box: Paddock has met an unexpected error"));
}

/// An X screen of 256 colours, whose pixels index a palette.
class PaletteScreenTest : public ProgramTest {
protected:
    // Eight bits for each pixel give the 256 colours.
    PaletteScreenTest() : ProgramTest(8) {}
};

TEST_F(PaletteScreenTest, ShowsTheGameInItsOwnColours) {
    ChildProcess program = Start({"-node", "yard"});
    const VirtualDisplay::WindowId window = display.WaitForWindow("Paddock");
    display.Focus(window);
    EXPECT_TRUE(WaitFor(ShowsYard)) << program.GetErrors();
    // The colours are the palette's own, not those of a cube with four steps of blue.
    const Screenshot shot = display.TakeScreenshot();
    // Four even steps of blue are 0, 85, 170 and 255, all multiples of 85. One pixel with any
    // other blue shows that the game's own palette is in use.
    EXPECT_TRUE(std::ranges::any_of(shot.pixels, [](uint32_t pixel) { return (pixel & 0xFF) % 85 != 0; }));
    display.Close(window);
    EXPECT_EQ(program.WaitForExit(), 0) << program.GetErrors();
}

TEST_F(ProgramTest, SaysInOneLineThatThereIsNoDisplay) {
    // Started without the helper, with both display variables named but given no value.
    ChildProcess program({fs::absolute("paddock")}, {"DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(program.WaitForExit(), 1);
    // MatchesRegex has to match the whole output, so a second line of any kind fails the test.
    EXPECT_THAT(program.GetErrors(), testing::MatchesRegex("paddock: cannot open the display: [^\n]*\n"));
}

}  // namespace
