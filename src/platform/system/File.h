#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

/// The host's path for a name as the engine gives it, with backslashes or slashes and in any letter case. Each step
/// takes the entry spelled exactly so, else one that differs only in case, else stays as written (a file to be made).
std::filesystem::path ResolvePath(std::string_view name);

/// A name as the engine gives it, written for a user to read: with the host's separators, spelled as on disk where
/// the file is there, and cut as `ShownText` cuts it.
std::string ShownPath(std::string_view name);

/// Whether a file or folder of that name exists.
bool FileExists(std::string_view name);
std::error_code DeleteFile(std::string_view name);
std::error_code RenameFile(std::string_view from, std::string_view to);
/// Adds text to the end of a file, which is made when missing.
std::error_code AppendToFile(std::string_view name, std::string_view text);

enum class FileAccess { Write, Read, ReadWrite };
enum class FileDisposition { OpenExisting, OpenAlways, CreateAlways };
enum class FileUsage { Normal, Sequential, Random };

/// An open regular file with a position of its own.
class File {
public:
    File() = default;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File();

    std::error_code Open(std::string_view name, FileAccess access = FileAccess::Read,
                         FileDisposition disposition = FileDisposition::OpenExisting,
                         FileUsage usage = FileUsage::Normal);
    /// Opens the file that `other` has open, at the same position. The two then move and close independently.
    std::error_code OpenAgain(const File& other);
    std::error_code Close();
    bool IsOpen() const { return descriptor_ >= 0; }

    /// Reads and writes move all of their bytes or fail; the end of the file is `std::errc::no_message_available`.
    std::error_code Read(std::span<std::byte> bytes);
    std::error_code ReadAt(uint64_t position, std::span<std::byte> bytes) const;
    std::error_code Write(std::span<const std::byte> bytes);

    uint64_t GetPosition() const { return position_; }
    /// The position may lie behind the end.
    void SetPosition(uint64_t position) { position_ = position; }

    std::error_code GetSize(uint64_t& size) const;
    std::error_code SetSize(uint64_t size);

private:
    int descriptor_ = -1;
    uint64_t position_ = 0;
};

}  // namespace platform
