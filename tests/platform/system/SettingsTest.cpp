#include "platform/system/Settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "support/Files.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Failure = SettingOutcome::Failure;

class SettingsTest : public testing::Test {
protected:
    std::optional<SettingValue> Read(std::string_view name) const {
        SettingValue value;
        if (settings_.Read(name, value).error) return std::nullopt;
        return value;
    }

    const Settings settings_{"user.toml", "installed.toml"};
    SettingValue ignored_;
};

TEST_F(SettingsTest, EachValueComesFromTheFirstFileThatHasIt) {
    EXPECT_EQ(settings_.Read("Sound", ignored_).failure, Failure::Store);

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
    EXPECT_FALSE(settings.Write("A.b \"c\"", "back\\slash\n").error);
    EXPECT_FALSE(settings.Write("Count", 1u).error);
    EXPECT_FALSE(settings.Write("Count", 0xFFFFFFFFu).error);
    EXPECT_EQ(std::distance(fs::directory_iterator("maker/game"), {}), 1);
    EXPECT_FALSE(fs::exists("installed.toml"));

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

    EXPECT_THAT(settings_.Read("Sound", ignored_).complaints, ElementsAre(testing::StartsWith("user.toml:2: ")));
    EXPECT_EQ(Read("Sound"), SettingValue(1u));
    EXPECT_EQ(settings_.Write("Sound", 1u).failure, Failure::Store);
    EXPECT_EQ(ReadText("user.toml"), damaged);
}

TEST_F(SettingsTest, ATextThatTheFileCouldNotHoldIsRefused) {
    EXPECT_FALSE(settings_.Write("Sound", 1u).error);
    EXPECT_EQ(settings_.Write("Name", "Caf\xE9").failure, Failure::Value);
    EXPECT_EQ(Read("Sound"), SettingValue(1u));
}

}  // namespace
}  // namespace platform
