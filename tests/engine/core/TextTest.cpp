/*
 * Checks strings that take their own text as input, the wording of errors, and the log: its
 * framing, its length limits and where its text goes. The log tests read the files back and
 * capture stderr, which stands in for the debugger output.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "engine/core/LumoError.h"
#include "engine/core/LumoLog.h"
#include "support/Files.h"

namespace {

TEST(LumoString, TakesLongTextsAndItself) {
    LumoString text(static_cast<const char*>(nullptr));
    text.SetNumber(-5).AppendChar('!');
    // The source is the string's own buffer, which has to grow meanwhile. Three characters doubled
    // 15 times make 98,304.
    for (int i = 0; i < 15; ++i) text.Append(text);
    EXPECT_EQ(text.size(), 3U << 15);
    EXPECT_EQ(text.Assign(std::string_view(text).substr(text.size() - 4)), "!-5!");
}

TEST(LumoError, ReportsWhereItWasThrown) {
    // The error must be constructed on the very next line, or the expected number is off.
    const int line = __LINE__ + 1;
    const LumoError error(LumoErrorCode::EmptyChunk, -7);
    EXPECT_EQ(error.what(), "LMR Exception: Empty DB Chunk (-7). File: tests/engine/core/TextTest.cpp. Line: " +
                                std::to_string(line) + ".");
}

TEST(LogMessage, FramesEachLevel) {
    const std::pair<LumoLogLevel, std::string> cases[] = {
        {LumoLogLevel::Critical,
         "***********\n---CRITICAL ERROR---\nYard.cpp, Line:    42, Build TimeStamp: noon\n---7 hens\n**********\n"},
        {LumoLogLevel::Error, "---ERROR---\nYard.cpp, Line:    42, Build TimeStamp: noon\n---7 hens"},
        {LumoLogLevel::Message, "Message--Yard.cpp, Line:    42 -- 7 hens\n"},
        {LumoLogLevel::Plain, "7 hens"},
    };
    std::string expected;
    for (const auto& [level, record] : cases) {
        LogMessage(level, "c:\\game\\Yard.cpp", 42, "noon", "other.txt", "%d hens", 7);
        // The file is appended to, so the expected text grows with each level. The source path is
        // cut down to its file name.
        EXPECT_EQ(ReadText("other.txt"), expected += record);
    }
}

TEST(LogMessage, CutsLongTextsAndIgnoresWhatItCannotWrite) {
    const char* none = nullptr;
    // A null format writes nothing, not even the frame, and a path that cannot be opened is
    // ignored. The log therefore holds just the last text, cut to 255 characters, a limit that
    // LumoLogText does not have.
    LogMessage(LumoLogLevel::Error, "", 0, "", kLumoLogFile, none, 0);
    LogMessage(LumoLogLevel::Plain, "", 0, "", "no\\folder\\log.txt", "lost\n");
    LumoLog("%s", std::string(300, '.').c_str());
    EXPECT_EQ(ReadLog(), std::string(255, '.'));
}

TEST(LogMessage, WritesATextOfAnyLengthAndCopiesItAsAsked) {
    const std::string longText(300, '.');
    testing::internal::CaptureStderr();
    LumoLogText(longText);
    LumoLogText("to the file\n", LumoLogCopy::FileOnly);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), longText);
    EXPECT_EQ(ReadLog(), longText + "to the file\n");
    EXPECT_THAT(LumoUnwritableLogPaths(), testing::IsEmpty());

    // Without a file, everything goes to the debugger output.
    std::filesystem::remove("log.txt");
    LumoSetNoLogFile({"/a/log.txt"});
    testing::internal::CaptureStderr();
    LumoLog("%d hens\n", 7);
    LumoLogText("lost\n", LumoLogCopy::FileOnly);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "7 hens\nlost\n");
    EXPECT_FALSE(std::filesystem::exists("log.txt"));
    EXPECT_THAT(LumoUnwritableLogPaths(), testing::ElementsAre("/a/log.txt"));

    std::filesystem::create_directory("logs");
    // Choosing a folder turns file logging on again and empties the list of unwritable paths.
    LumoSetLogFolder("logs");
    LumoLog("found\n");
    EXPECT_EQ(ReadText("logs/log.txt"), "found\n");
    EXPECT_THAT(LumoUnwritableLogPaths(), testing::IsEmpty());
    // The folder is a global setting, so it is put back for whatever logs next.
    LumoSetLogFolder({});
}

}  // namespace
