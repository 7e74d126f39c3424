#pragma once

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

enum class LumoLogLevel { Critical = 1, Error = 2, Message = 3, Plain = 4 };

inline constexpr std::string_view kLumoLogFile = "log.txt";

/// Formats a text of at most 255 characters, frames it as its level asks, sends it to the debugger output and appends
/// it to the log file. A missing or empty format writes nothing, and no failure is reported.
[[gnu::format(printf, 6, 7)]] void LogMessage(LumoLogLevel level, std::string_view sourceFile, int line,
                                              std::string_view buildStamp, std::string_view logFile, const char* format,
                                              ...);

/// LogMessage as the engine and the framework use it: plain text, to "log.txt".
[[gnu::format(printf, 1, 2)]] void LumoLog(const char* format, ...);

/// Where a text goes: as every line does; or, for what the program tells on standard error itself, into the file
/// alone, unless there is none.
enum class LumoLogCopy { AlsoToDebugOutput, FileOnly };

/// Appends a text of any length to "log.txt" as it stands, as `LumoLog` does a formatted one.
void LumoLogText(std::string_view text, LumoLogCopy copy = LumoLogCopy::AlsoToDebugOutput);

/// Log files are written into this folder from now on; into the current folder, as at the start, for an empty path.
void LumoSetLogFolder(std::filesystem::path folder);

/// From now on the log goes to the debugger output alone, because no log file could be begun at any of these paths.
void LumoSetNoLogFile(std::vector<std::filesystem::path> triedPaths);

/// The paths at which no log file could be begun; empty while there is a log file.
std::span<const std::filesystem::path> LumoUnwritableLogPaths();

/// The full path at which a log file of that name is written, as a user is shown it.
std::filesystem::path LumoLogPath(std::string_view logFile = kLumoLogFile);
