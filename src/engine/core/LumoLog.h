#pragma once

#include <filesystem>
#include <string_view>

enum class LumoLogLevel { Critical = 1, Error = 2, Message = 3, Plain = 4 };

inline constexpr std::string_view kLumoLogFile = "log.txt";

/// Formats a text of at most 255 characters, frames it as its level asks, sends it to the debugger output and appends
/// it to the log file. A missing or empty format writes nothing, and no failure is reported.
[[gnu::format(printf, 6, 7)]] void LogMessage(LumoLogLevel level, std::string_view sourceFile, int line,
                                              std::string_view buildStamp, std::string_view logFile, const char* format,
                                              ...);

/// LogMessage as the engine and the framework use it: plain text, to "log.txt".
[[gnu::format(printf, 1, 2)]] void LumoLog(const char* format, ...);

/// Log files are written into this folder from now on; into the current folder, as at the start, for an empty path.
void LumoSetLogFolder(std::filesystem::path folder);

/// The full path at which a log file of that name is written, as a user is shown it.
std::filesystem::path LumoLogPath(std::string_view logFile = kLumoLogFile);
