#pragma once

#include <cstdint>
#include <exception>
#include <system_error>

#include "engine/core/LumoString.h"

enum class LumoErrorCode : int32_t {
    Null = 0,
    OutOfMemory = 1,
    CantOpen = 2,
    OutOfRange = 3,
    BadFormat = 4,
    System = 5,
    CantBuild = 6,
    NullPointer = 7,
    NoList = 8,
    ListError = 9,
    CantFind = 10,
    CantUnlink = 11,
    CantLink = 12,
    CantRemovePort = 13,
    BadMessage = 14,
    OsError = 15,
    GfxWorldDraw = 16,
    BadWorldForDrawPort = 17,
    DrawToUnlockedPort = 18,
    BadPoolEntry = 19,
    BadCompilerSource = 20,
    BadCompilerMask = 21,
    BadCompiledDestination = 22,
    CantLinkElement = 23,
    BadSequence = 24,
    UnlinkedFrame = 25,
    BadFormattedStream = 26,
    NoStreamHeader = 27,
    StreamAccessFault = 28,
    StreamWriteError = 29,
    CantDeleteOpenChunk = 30,
    BadDistortedDraw = 31,
    NoStartInfo = 32,
    UnregisteredChunkType = 33,
    CantReplaceLocked = 34,
    BadPixmapDestination = 35,
    Math = 36,
    BadDxfFormat = 37,
    CantOpenSockets = 38,
    NotClosed = 39,
    BadConfiguration = 40,
    Socket = 41,
    PointBufferFull = 42,
    EmptyChunk = 43,
};

const char* LumoErrorMessage(LumoErrorCode code);

/// The engine's one exception. It knows where it was thrown without being told.
class LumoError : public std::exception {
public:
    /// `osError` is what the host or a library reported, or 0.
    explicit LumoError(LumoErrorCode code, int32_t osError = 0, LumoString file = __builtin_FILE(),
                       int32_t line = __builtin_LINE());

    LumoErrorCode GetCode() const { return code_; }
    int32_t GetOSError() const { return osError_; }
    const LumoString& GetFile() const { return file_; }
    int32_t GetLine() const { return line_; }

    /// The report line: "LMR Exception: Bad format (0). File: Picture.cpp. Line: 12."
    const char* what() const noexcept override { return report_.c_str(); }

private:
    LumoErrorCode code_;
    int32_t osError_;
    LumoString file_;
    int32_t line_;
    LumoString report_;
};

/// Turns the failure of a platform call into a LumoError of the caller's file and line.
inline void LumoCheck(std::error_code result, LumoErrorCode code = LumoErrorCode::OsError,
                      const char* file = __builtin_FILE(), int32_t line = __builtin_LINE()) {
    if (result) throw LumoError(code, result.value(), file, line);
}
