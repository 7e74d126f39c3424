/*
 * Opens, reads, writes and manages files whose names may use backslashes or the wrong letter case.
 * ResolvePath turns such a name into the path on disk, and the functions that take a name go
 * through it. An open File keeps its own position and passes it to pread and pwrite, so the
 * descriptor's shared offset plays no part. Failures come back as error codes.
 */
#include "platform/system/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>
#include <utility>

#include "platform/system/Ascii.h"
#include "platform/system/ShownText.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Must run before another call can change errno.
std::error_code LastError() { return {errno, std::generic_category()}; }

std::error_code Check(int result) { return result < 0 ? LastError() : std::error_code(); }

bool Exists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

/// Of several spellings the lowest wins, so that the answer does not depend on the order of the folder.
fs::path FindEntry(const fs::path& folder, const fs::path& name) {
    if (Exists(folder / name)) return name;
    fs::path found;
    std::error_code error;
    for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path candidate = entry->path().filename();
        // Capitals sort before small letters, so README.TXT wins over Readme.txt.
        if (EqualsIgnoringCase(candidate.native(), name.native()) && (found.empty() || candidate < found))
            found = candidate;
    }
    // With no match the name stays as written, which lets a new file be created under it.
    return found.empty() ? name : found;
}

int OpenFlags(FileAccess access, FileDisposition disposition) {
    // Without O_NONBLOCK, opening a pipe that stands in a file's place would never return.
    int flags = O_CLOEXEC | O_NONBLOCK;
    flags |= access == FileAccess::Read ? O_RDONLY : access == FileAccess::Write ? O_WRONLY : O_RDWR;
    if (disposition != FileDisposition::OpenExisting) flags |= O_CREAT;
    if (disposition == FileDisposition::CreateAlways) flags |= O_TRUNC;
    return flags;
}

// One call may move fewer bytes than asked, so this repeats until the span is empty. Reading 100
// bytes where 60 remain moves 60, then gets 0 and reports an error, although the buffer's first
// part is already filled.
template <class Byte, class Call>
std::error_code TransferAll(Call call, int descriptor, std::span<Byte> bytes, uint64_t position) {
    while (!bytes.empty()) {
        const ssize_t moved = call(descriptor, bytes.data(), bytes.size(), static_cast<off_t>(position));
        if (moved < 0 && errno == EINTR) continue;
        if (moved < 0) return LastError();
        if (moved == 0) return std::make_error_code(std::errc::no_message_available);
        bytes = bytes.subspan(moved);
        position += moved;
    }
    return {};
}

}  // namespace

fs::path ResolvePath(std::string_view name) {
    // The host would cut the name at a NUL and open some other file.
    if (name.find('\0') != std::string_view::npos) return {};
    std::string text(name);
    std::ranges::replace(text, '\\', '/');
    fs::path written(std::move(text));
    if (Exists(written)) return written;
    fs::path resolved = written.root_path();
    // Each step is looked up in the folder corrected so far: DATA\PIC.BMP finds Data first, then
    // Pic.bmp inside it.
    for (const fs::path& step : written.relative_path()) resolved /= FindEntry(resolved, step);
    return resolved;
}

std::string ShownPath(std::string_view name) { return ShownText(ResolvePath(name).string()); }

bool FileExists(std::string_view name) { return Exists(ResolvePath(name)); }

std::error_code DeleteFile(std::string_view name) { return Check(unlink(ResolvePath(name).c_str())); }

std::error_code RenameFile(std::string_view from, std::string_view to) {
    return Check(rename(ResolvePath(from).c_str(), ResolvePath(to).c_str()));
}

std::error_code AppendToFile(std::string_view name, std::string_view text) {
    std::ofstream file(ResolvePath(name), std::ios::app | std::ios::binary);
    // Flushed before the stream is tested, so that a failure to write out buffered text is
    // reported.
    return file << text << std::flush ? std::error_code() : std::make_error_code(std::errc::io_error);
}

File::File(File&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)), position_(other.position_) {}

File& File::operator=(File&& other) noexcept {
    if (this == &other) return *this;
    // Closes the file held so far, whose descriptor would otherwise be lost.
    Close();
    descriptor_ = std::exchange(other.descriptor_, -1);
    position_ = other.position_;
    return *this;
}

File::~File() { Close(); }

std::error_code File::Open(std::string_view name, FileAccess access, FileDisposition disposition, FileUsage usage) {
    constexpr mode_t kReadAndWriteForAll = 0666;
    Close();
    const fs::path path = ResolvePath(name);
    descriptor_ = open(path.c_str(), OpenFlags(access, disposition), kReadAndWriteForAll);
    if (descriptor_ < 0) return LastError();

    struct stat status {};
    // Only regular files are accepted. The status starts zeroed, so a failed fstat reports an
    // invalid argument rather than a folder.
    if (fstat(descriptor_, &status) < 0 || !S_ISREG(status.st_mode)) {
        Close();
        return std::make_error_code(S_ISDIR(status.st_mode) ? std::errc::is_a_directory : std::errc::invalid_argument);
    }
    if (usage != FileUsage::Normal)
        posix_fadvise(descriptor_, 0, 0, usage == FileUsage::Sequential ? POSIX_FADV_SEQUENTIAL : POSIX_FADV_RANDOM);
    return {};
}

std::error_code File::OpenAgain(const File& other) {
    // Built apart, so that a failure leaves this file as it was. The duplicate starts at the
    // other's position, and the two then move independently.
    File copy;
    copy.descriptor_ = fcntl(other.descriptor_, F_DUPFD_CLOEXEC, 0);
    if (copy.descriptor_ < 0) return LastError();
    copy.position_ = other.position_;
    *this = std::move(copy);
    return {};
}

std::error_code File::Close() {
    position_ = 0;
    // The descriptor is forgotten even when closing fails, so it is not closed twice, by which
    // time its number might belong to another file.
    return IsOpen() ? Check(close(std::exchange(descriptor_, -1))) : std::error_code();
}

std::error_code File::Read(std::span<std::byte> bytes) {
    const std::error_code error = ReadAt(position_, bytes);
    // The position moves only when the whole span was read; after an error the next Read starts at
    // the same place.
    if (!error) position_ += bytes.size();
    return error;
}

std::error_code File::ReadAt(uint64_t position, std::span<std::byte> bytes) const {
    return TransferAll(pread, descriptor_, bytes, position);
}

std::error_code File::Write(std::span<const std::byte> bytes) {
    const std::error_code error = TransferAll(pwrite, descriptor_, bytes, position_);
    if (!error) position_ += bytes.size();
    return error;
}

std::error_code File::GetSize(uint64_t& size) const {
    struct stat status {};
    if (fstat(descriptor_, &status) < 0) return LastError();
    size = status.st_size;
    return {};
}

// The position is left alone, even if it now lies beyond the end.
std::error_code File::SetSize(uint64_t size) { return Check(ftruncate(descriptor_, static_cast<off_t>(size))); }

}  // namespace platform
