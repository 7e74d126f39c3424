// A settings file that nests too deep is refused before the parser, which recurses for each level, can see it.

#include <gmock/gmock.h>

#include <optional>
#include <string>

#include "platform/system/Settings.h"
#include "support/Files.h"

namespace platform {
namespace {

using Failure = SettingOutcome::Failure;

/// A name of that many parts.
std::string Dotted(int parts) {
    std::string name = "a";
    for (int i = 1; i < parts; ++i) name += ".a";
    return name;
}

std::string Repeated(std::string_view text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i) repeated += text;
    return repeated;
}

TEST(SettingsNesting, AFileDeeperThanAHundredLevelsIsDamaged) {
    // The line at which each goes too deep, or none.
    const std::pair<std::string, std::optional<int>> cases[] = {
        {"[" + Dotted(99) + "]\nx = 1", std::nullopt},
        {"[" + Dotted(100) + "]\nx = 1", 2},
        {"[[" + Dotted(101) + "]]", 1},
        {Dotted(100) + " = 1", std::nullopt},
        {"\n\n" + Dotted(101) + " = 1", 3},
        {"x = " + Repeated("{a = ", 99) + "1" + Repeated("}", 99), std::nullopt},
        {"x = " + Repeated("{a = ", 100) + "1" + Repeated("}", 100), 1},
        {"x = " + Repeated("[", 99) + Repeated("]", 99), std::nullopt},
        {"x = [\n" + Repeated("[", 100) + Repeated("]", 100) + "\n]", 2},
        {"[t]\n" + Dotted(100) + " = 1.5", 2},
        // Dots and brackets in strings and comments are no levels.
        {"\"" + Dotted(500) + "\" = '" + Dotted(500) + "'\n# " + Repeated("[", 500), std::nullopt},
        {"s = '''\n" + Repeated("[", 500) + "'''\nt = \"\"\"\\\"\"\"\n" + Repeated("{", 500) + "\"\"\"", std::nullopt},
        // Two quotes of the text may stand against the closing three, and the rest of the line still counts.
        {"t = { s = \"\"\"a\"\"\"\"\", " + Dotted(101) + " = 1 }", 1},
        {"[" + Dotted(35'000) + "]", 1},
        // The parts of a key that holds an array or inline table are levels too, after a comma as well.
        {"x = {" + Dotted(50) + " = {" + Dotted(49) + " = 1}}", std::nullopt},
        {"x = {" + Dotted(50) + " = {" + Dotted(50) + " = 1}}", 1},
        {"[" + Dotted(40) + "]\n" + Dotted(30) + " = [{" + Dotted(29) + " = 1}]", std::nullopt},
        {"[" + Dotted(40) + "]\n" + Dotted(30) + " = [{" + Dotted(30) + " = 1}]", 2},
        {Dotted(50) + " = [0, " + Repeated("[", 49) + Repeated("]", 49) + "]", std::nullopt},
        {Dotted(50) + " = [0, " + Repeated("[", 50) + Repeated("]", 50) + "]", 1},
        {"x = {c = 1, " + Dotted(98) + " = {b = 1}}", std::nullopt},
        {"x = {c = 1, " + Dotted(99) + " = {b = 1}}", 1},
        {"x = " + Repeated("{" + Dotted(50) + " = ", 49) + "1" + Repeated("}", 49), 1},
    };
    for (const auto& [text, line] : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        WriteText("user.toml", "Sound = 1\n" + text);
        SettingValue value;
        const SettingOutcome outcome = Settings("user.toml", "").Read("Sound", value);
        if (!line) {
            EXPECT_EQ(outcome.failure, Failure::None);
            EXPECT_THAT(outcome.complaints, testing::IsEmpty());
            continue;
        }
        EXPECT_EQ(outcome.failure, Failure::Store);
        ASSERT_EQ(outcome.complaints.size(), 1U);
        EXPECT_EQ(outcome.complaints[0].Text(),
                  "user.toml:" + std::to_string(*line + 1) + ": nested more than 100 levels deep");
    }
}

TEST(SettingsNesting, AFileTooDeepIsNotWrittenOver) {
    const std::string text = "[" + Dotted(35'000) + "]\n";
    WriteText("user.toml", text);
    const SettingOutcome outcome = Settings("user.toml", "").Write("Sound", 0u);
    EXPECT_EQ(outcome.failure, Failure::Store);
    EXPECT_EQ(ReadText("user.toml"), text);
}

}  // namespace
}  // namespace platform
