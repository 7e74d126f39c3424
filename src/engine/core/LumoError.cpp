/*
 * Maps error codes to fixed texts and builds an exception's report line once, in the constructor.
 * That leaves `what()` only a stored string to return, with nothing to format while the exception
 * is handled.
 */
#include "engine/core/LumoError.h"

#include <array>
#include <utility>

namespace {

// People search logs for these texts: their spelling stays.
constexpr std::array kMessages = {
    "Null",
    "Out of memory",
    "Can't open",
    "Out of range",
    "Bad format",
    "OS Error",
    "Can't build",
    "Null pointer",
    "No list",
    "List error",
    "Can't find",
    "Can't unlink",
    "Can't link",
    "Can't remove port",
    "Bad message",
    "OS error",
    "GfxWorld draw error",
    "Bad GfxWorld for DrawPort",
    "Draw to unlocked port",
    "Bad pool entry deleted",
    "Bad pixmap source for blitter compiler",
    "Bad mask for blitter compiler",
    "Bad destination for compiled image",
    "Can't link element to this world",
    "Bad sequence",
    "Can't set an unlinked frame",
    "Bad formatted stream",
    "Can't find formatted stream header",
    "Formatted stream access fault",
    "Formatted stream write error",
    "Can't delete open chunk",
    "Bad world for distorted draw",
    "LumoWinStoreStartInfo not initialized",
    "Unregistred chunk type required by database",
    "Can't replace locked database object",
    "Bad pixmap destination",
    "Math error",
    "Bad DXF format",
    "Can't open WinSock",
    "Not closed",
    "Bad configuration",
    "Socket error",
    "Point buffer full",
    "Empty DB Chunk",
};
// Texts are found by position, so a new code needs its text at the same index. This compares just
// the count, 43 + 1 = 44, and would not notice two texts swapped.
static_assert(kMessages.size() == static_cast<size_t>(LumoErrorCode::EmptyChunk) + 1);

}  // namespace

// `at` throws std::out_of_range for a number outside the table; a negative one becomes a huge
// index and ends the same way.
const char* LumoErrorMessage(LumoErrorCode code) { return kMessages.at(static_cast<size_t>(code)); }

LumoError::LumoError(LumoErrorCode code, int32_t osError, LumoString file, int32_t line)
    : code_(code), osError_(osError), file_(std::move(file)), line_(line) {
    // `file` has been moved from by now, so the report reads `file_`.
    report_.Append("LMR Exception: ").Append(LumoErrorMessage(code)).Append(" (").AppendNumber(osError).Append("). ");
    report_.Append("File: ").Append(file_).Append(". Line: ").AppendNumber(line).Append(".");
}
