/*
 * Formats log texts, frames them by level and sends them to the debugger output, a file or both.
 * The printf-style entries go through `Log` and `Frame` to `Write`, while `LumoLogText` goes
 * straight to `Write`. There the shared `logPlace` decides the folder and whether a file is used,
 * so a change through the setters counts from the next record on.
 */
#include "engine/core/LumoLog.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/File.h"
#include "platform/system/Process.h"
#include "platform/system/ProcessWide.h"

namespace {

constexpr size_t kLongestText = 255;
constexpr size_t kLineWidth = 5;

struct LogPlace {
    std::filesystem::path folder;
    std::vector<std::filesystem::path> unwritable;  ///< Where a log file was tried; empty while there is one.
};

constinit platform::ProcessWide<LogPlace> logPlace;

/// Teardown may still log, after the place has gone.
std::string InLogFolder(std::string_view logFile) {
    const LogPlace* place = logPlace.Get();
    return !place || place->folder.empty() ? std::string(logFile) : (place->folder / logFile).string();
}

void Write(std::string_view logFile, const std::string& record, LumoLogCopy copy = LumoLogCopy::AlsoToDebugOutput) {
    const LogPlace* place = logPlace.Get();
    const bool hasFile = !place || place->unwritable.empty();
    // Text meant for the file alone still comes out here when there is no file, so it is not lost.
    if (copy == LumoLogCopy::AlsoToDebugOutput || !hasFile) platform::DebugOutput(record);
    if (hasFile) platform::AppendToFile(InLogFolder(logFile), record);
}

struct Origin {
    std::string_view file;
    int line = 0;
    std::string_view buildStamp;
};

std::string Frame(LumoLogLevel level, const Origin& origin, const std::string& text) {
    std::string line = std::to_string(origin.line);
    if (line.size() < kLineWidth) line.insert(0, kLineWidth - line.size(), ' ');
    const std::string place = std::string(origin.file.substr(origin.file.find_last_of("\\/") + 1)) + ", Line: " + line;
    const std::string stamped = place + ", Build TimeStamp: " + std::string(origin.buildStamp) + "\n---" + text;
    switch (level) {
        case LumoLogLevel::Critical: return "***********\n---CRITICAL ERROR---\n" + stamped + "\n**********\n";
        // Unlike the critical and message frames, this adds no line break, so the record ends in
        // one only if the text does.
        case LumoLogLevel::Error: return "---ERROR---\n" + stamped;
        case LumoLogLevel::Message: return "Message--" + place + " -- " + text + "\n";
        case LumoLogLevel::Plain: break;
    }
    return text;
}

[[gnu::format(printf, 4, 0)]] void Log(LumoLogLevel level, const Origin& origin, std::string_view logFile,
                                       const char* format, va_list values) {
    if (!format || !*format) return;
    std::array<char, kLongestText + 1> text{};
    std::vsnprintf(text.data(), text.size(), format, values);
    Write(logFile, Frame(level, origin, text.data()));
}

}  // namespace

void LogMessage(LumoLogLevel level, std::string_view sourceFile, int line, std::string_view buildStamp,
                std::string_view logFile, const char* format, ...) {
    va_list values;
    va_start(values, format);
    Log(level, {sourceFile, line, buildStamp}, logFile, format, values);
    va_end(values);
}

void LumoLog(const char* format, ...) {
    va_list values;
    va_start(values, format);
    Log(LumoLogLevel::Plain, {}, kLumoLogFile, format, values);
    va_end(values);
}

void LumoLogText(std::string_view text, LumoLogCopy copy) {
    // The text never passes through a format, so percent signs stay and the 255-character limit
    // does not apply.
    if (!text.empty()) Write(kLumoLogFile, std::string(text), copy);
}

// The empty list replaces the old one too, which ends the effect of an earlier `LumoSetNoLogFile`.
void LumoSetLogFolder(std::filesystem::path folder) { *logPlace = {std::move(folder), {}}; }

void LumoSetNoLogFile(std::vector<std::filesystem::path> triedPaths) { logPlace->unwritable = std::move(triedPaths); }

// The span views the stored vector, so it must not be kept across a call of either setter.
std::span<const std::filesystem::path> LumoUnwritableLogPaths() { return logPlace->unwritable; }

std::filesystem::path LumoLogPath(std::string_view logFile) {
    std::filesystem::path path = platform::ResolvePath(InLogFolder(logFile));
    std::error_code error;
    // If no absolute path can be formed, the resolved one is kept and nothing is thrown.
    if (std::filesystem::path full = std::filesystem::absolute(path, error); !error) path = std::move(full);
    return path.lexically_normal();
}
