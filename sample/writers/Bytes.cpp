/*
 * Writes a block of bytes to disk as a whole file, and copies the contents of a memory stream into
 * a vector.
 */
#include "sample/writers/Bytes.h"

#include <filesystem>

#include "engine/stream/LumoMemoryStream.h"
#include "engine/stream/LumoWinFileStream.h"

namespace sample {

void SaveFile(std::string_view path, std::span<const uint8_t> bytes) {
    const std::filesystem::path folder = platform::ResolvePath(path).parent_path();
    // An empty parent path names no folder to make.
    if (!folder.empty()) std::filesystem::create_directories(folder);
    LumoWinFileStream file(path);
    file.Open(LumoFileAccess::Write, true);
    file.WriteBytes(bytes);
    file.Close();
}

Bytes BytesOf(const LumoMemoryStream& stream) { return {stream.GetBytes().begin(), stream.GetBytes().end()}; }

}  // namespace sample
