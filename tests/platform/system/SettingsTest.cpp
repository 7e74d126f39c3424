/*
 * Reads and writes settings through a user file backed by an installed one, and checks values,
 * failures and the wording of complaints. A read asks the user file first and the installed file
 * second, while a write goes to the user file alone. The later tests count how often each file is
 * opened, to show when its contents are remembered and when they are read again.
 */
#include "platform/system/Settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "support/FileOpens.h"
#include "support/Files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Failure = SettingOutcome::Failure;
using testing::ElementsAre;

std::vector<std::string> Texts(const std::vector<SettingsComplaint>& complaints) {
    std::vector<std::string> texts;
    for (const SettingsComplaint& complaint : complaints) texts.push_back(complaint.Text());
    return texts;
}

class SettingsTest : public testing::Test {
protected:
    // Turns every failure into nullopt; tests that care about its kind or about the file call
    // settings_ directly.
    std::optional<SettingValue> Read(std::string_view name) const {
        SettingValue value;
        if (settings_.Read(name, value).error) return std::nullopt;
        return value;
    }

    const Settings settings_{"user.toml", "installed.toml"};
    SettingValue ignored_;
};

TEST_F(SettingsTest, EachValueComesFromTheFirstFileThatHasIt) {
    // With no file to read, the failure is Store; a name that readable files lack gives Value
    // instead.
    EXPECT_EQ(settings_.Read("Sound", ignored_).failure, Failure::Store);

    // Integers must fit in 32 bits: -1 reads as 0xFFFFFFFF, while 4294967296 is one too many. The
    // temporary stream closes at the end of the statement, so the reads below see the whole text.
    std::ofstream("user.toml") << "Sound = false\nLow = -1\nHuge = 4294967296\nHalf = 0.5\n";
    std::ofstream("installed.toml") << "Sound = 1\nHuge = 1\n'HD Path' = 'C:\\game'\n";
    EXPECT_EQ(Read("Sound"), SettingValue(0u));
    EXPECT_EQ(Read("Low"), SettingValue(0xFFFFFFFFu));
    EXPECT_EQ(Read("HD Path"), SettingValue("C:\\game"));
    for (const char* name : {"Huge", "Half", "Missing"})
        EXPECT_EQ(settings_.Read(name, ignored_).failure, Failure::Value) << name;

    // An unusable value is not looked for behind its file, so that file is the one to correct.
    const std::pair<const char*, fs::path> holders[] = {
        {"Sound", "user.toml"}, {"HD Path", "installed.toml"}, {"Huge", "user.toml"}, {"Missing", ""}};
    for (const auto& [name, file] : holders) EXPECT_EQ(settings_.Read(name, ignored_).file, file) << name;
}

TEST_F(SettingsTest, WritingMakesTheFoldersAndKeepsOtherValues) {
    const Settings settings("maker/game/1.0.toml", "installed.toml");
    // The dot, blank and quotes belong to one name, so it must be written as a quoted key, and the
    // value needs escapes. Both are read back below.
    EXPECT_FALSE(settings.Write("A.b \"c\"", "back\\slash\n").error);
    EXPECT_FALSE(settings.Write("Count", 1u).error);
    EXPECT_FALSE(settings.Write("Count", 0xFFFFFFFFu).error);
    // The settings file is the only entry, so three writes have left no helper file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator("maker/game"), {}), 1);
    EXPECT_FALSE(fs::exists("installed.toml"));

    // Writing through the link must change the file behind it and keep the link; the reads below
    // then find the earlier values there too.
    fs::create_symlink("maker/game/1.0.toml", "user.toml");
    EXPECT_FALSE(settings_.Write("Linked", 2u).error);
    EXPECT_TRUE(fs::is_symlink("user.toml"));
    EXPECT_EQ(Read("A.b \"c\""), SettingValue("back\\slash\n"));
    EXPECT_EQ(Read("Count"), SettingValue(0xFFFFFFFFu));
}

TEST_F(SettingsTest, ADamagedFileIsNamedPassedOverAndNeverOverwritten) {
    const std::string damaged = "Sound = 0\nHD Path = here\n";
    std::ofstream("user.toml") << damaged;
    std::ofstream("installed.toml") << "Sound = 1\n";

    EXPECT_THAT(Texts(settings_.Read("Sound", ignored_).complaints),
                ElementsAre("user.toml:2:4: Error while parsing key-value pair: expected '=', saw 'P'"));
    EXPECT_EQ(Read("Sound"), SettingValue(1u));
    EXPECT_EQ(settings_.Write("Sound", 1u).failure, Failure::Store);
    EXPECT_EQ(ReadText("user.toml"), damaged);
}

TEST_F(SettingsTest, ATextThatTheFileCouldNotHoldIsRefused) {
    EXPECT_FALSE(settings_.Write("Sound", 1u).error);
    // TOML text must be UTF-8, and a lone 0xE9 at the end is not. The refusal leaves the file as
    // it was.
    EXPECT_EQ(settings_.Write("Name", "Caf\xE9").failure, Failure::Value);
    EXPECT_EQ(Read("Sound"), SettingValue(1u));
}

TEST_F(SettingsTest, ADamagedFileSaysWhereInWordsOfItsOwn) {
    // Each complaint starts with line and column, both counted from 1: in x = {a = 1, a = 2} the
    // second a is character 13. The same name in another table is no repeat, so a under [u] does
    // not clash with a under [t].
    const std::pair<std::string, std::string> cases[] = {
        {"\"SoSound\" = 1\n\"SoSound\" = 2", "2:1: \"SoSound\" is set a second time; it was first set on line 1"},
        {"'HD Path' = 'a'\n\n  \"HD Path\" = 'b'", "3:3: \"HD Path\" is set a second time; it was first set on line 1"},
        {"[t]\na = 1\nb = 2\n[u]\na = 3\n[t]", "6:1: \"t\" is set a second time; it was first set on line 1"},
        {"[t]\na = 1\n[u]\na = 2\n[t.v]\na = 3\na = 4",
         "7:1: \"t.v.a\" is set a second time; it was first set on line 6"},
        {"[[p]]\nn = 1\n[[p]]\nn = 2\nn = 3", "5:1: \"p.n\" is set a second time; it was first set on line 4"},
        {"a.b = 1\na = 2", "2:1: \"a\" is set a second time; it was first set on line 1"},
        {"a = 1\na.b = 2", "2:1: \"a\", set on line 1, cannot also hold \"a.b\""},
        {"x = {a = 1, a = 2}", "1:13: \"a\" is set a second time; it was first set earlier on the same line"},
        {"Sound = off", "1:9: the value is not a number, a text in quotes, true or false"},
        {"s = [\n1,\n", "2:4: Error while parsing array: encountered end-of-file"},
    };
    for (const auto& [text, complaint] : cases) {
        SCOPED_TRACE(text);
        WriteText("user.toml", text);
        EXPECT_THAT(Texts(settings_.Read("Sound", ignored_).complaints), ElementsAre("user.toml:" + complaint));
    }
}

/// Files that were written long ago, so that any change to them shows in their stamps.
class SettingsChangeTest : public SettingsTest {
protected:
    // Both files are written and aged before the watches start, so the counts begin with files
    // that are already settled.
    SettingsChangeTest() {
        WriteText("user.toml", "Sound = 1\nCD = 3\n");
        WriteText("installed.toml", "Sound = 2\nDisc = 4\n");
        Age("user.toml");
        Age("installed.toml");
        userOpens_.Watch();
        installedOpens_.Watch();
    }

    FileOpens userOpens_{"user.toml"};
    FileOpens installedOpens_{"installed.toml"};
};

TEST_F(SettingsChangeTest, EachFileIsReadOnceWhileItStaysAsItIs) {
    // The copy shares what the original has read: three passes through both objects open each file
    // once. Looking up a name that neither file has causes no further reading.
    const Settings copy = settings_;
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(Read("Sound"), SettingValue(1u));
        EXPECT_EQ(copy.Read("Disc", ignored_).file, "installed.toml");
        EXPECT_EQ(Read("Missing"), std::nullopt);
    }
    EXPECT_EQ(userOpens_.Take(), 1);
    EXPECT_EQ(installedOpens_.Take(), 1);
}

TEST_F(SettingsChangeTest, AFileIsReadAgainOnceItHasChanged) {
    using Change = void (*)();
    const std::pair<Change, uint32_t> changes[] = {
        // Same size, inode and time of modification: only the time of change tells.
        {[] { WriteText("user.toml", "Sound = 5\nCD = 3\n"), Age("user.toml"); }, 5},
        {[] { WriteText("user.toml", "Sound = 66\nCD = 3\n"), Age("user.toml"); }, 66},
        // Another file of the same size and times.
        {[] {
             WriteText("new.toml", "Sound = 77\nCD = 3\n");
             fs::rename("new.toml", "user.toml");
             Age("user.toml");
         },
         77},
    };
    EXPECT_EQ(Read("Sound"), SettingValue(1u));
    for (const auto& [change, sound] : changes) {
        SCOPED_TRACE(sound);
        userOpens_.Take();
        change();
        // One of the changes puts a different file under this name, so the watch is set anew, and
        // Take then starts the count from zero.
        userOpens_.Watch();
        userOpens_.Take();
        EXPECT_EQ(Read("Sound"), SettingValue(sound));
        // Answered from the same reading as Sound, hence the single open below.
        EXPECT_EQ(Read("CD"), SettingValue(3u));
        EXPECT_EQ(userOpens_.Take(), 1);
    }

    fs::remove("user.toml");
    EXPECT_EQ(Read("Sound"), SettingValue(2u));
    EXPECT_EQ(Read("CD"), std::nullopt);
    // This count was not taken before, so it covers the whole test: changes to the user file never
    // cause the installed one to be read again.
    EXPECT_EQ(installedOpens_.Take(), 1);
}

TEST_F(SettingsChangeTest, AFileThatMayChangeUnseenIsReadEachTime) {
    // Written within one tick of the clock that stamps files, most likely: a second write in it leaves them alike.
    WriteText("user.toml", "Sound = 8\n");
    // Unlike in the other tests the file is not aged, so its stamps are too fresh to rule out an
    // unseen change, and both reads open it.
    userOpens_.Watch();
    EXPECT_EQ(Read("Sound"), SettingValue(8u));
    WriteText("user.toml", "Sound = 9\n");
    EXPECT_EQ(Read("Sound"), SettingValue(9u));
    EXPECT_EQ(userOpens_.Take(), 2);

    EXPECT_FALSE(settings_.Write("Sound", 10u).error);
    // Once the stamps are old again, one reading serves both calls.
    Age("user.toml");
    userOpens_.Watch();
    userOpens_.Take();
    EXPECT_EQ(Read("Sound"), SettingValue(10u));
    EXPECT_EQ(Read("Sound"), SettingValue(10u));
    EXPECT_EQ(userOpens_.Take(), 1);
}

}  // namespace
}  // namespace platform
