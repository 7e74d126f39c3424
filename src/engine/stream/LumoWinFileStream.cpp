/*
 * Reads and writes the file that the path names and passes the host's error codes to LumoCheck.
 * When the file is open only for reading, small reads come from a window of bytes read ahead,
 * while the file's own position stays the position of the stream. Opening empties the window,
 * whose bytes belong to the file that was open before.
 */
#include "engine/stream/LumoWinFileStream.h"

#include <algorithm>

#include "engine/core/LumoError.h"
#include "engine/core/LumoLog.h"

LumoWinFileStream::~LumoWinFileStream() {
    // Logged and not thrown, because an exception that leaves a destructor ends the program.
    if (const std::error_code error = file_.Close())
        LumoLog("Error: could not close %s: %s\n", platform::ShownPath(path_.GetName()).c_str(),
                error.message().c_str());
}

void LumoWinFileStream::Open(LumoFileAccess access, bool truncate, bool create) {
    OpenFor(platform::FileUsage::Normal, access, truncate, create);
}

void LumoWinFileStream::OpenFor(platform::FileUsage usage, LumoFileAccess access, bool truncate, bool create) {
    using enum platform::FileDisposition;
    Close();
    LumoCheck(file_.Open(path_.GetName(), access, truncate ? CreateAlways : create ? OpenAlways : OpenExisting, usage));
    access_ = access;
    window_.clear();
}

void LumoWinFileStream::Close() { LumoCheck(file_.Close()); }

bool LumoWinFileStream::Exists() const { return IsOpen() || platform::FileExists(path_.GetName()); }

void LumoWinFileStream::Delete() {
    Close();
    LumoCheck(platform::DeleteFile(path_.GetName()));
}

void LumoWinFileStream::Read(void* buffer, size_t count) {
    if (IsOpen() && !ReadAhead(buffer, count)) LumoCheck(file_.Read({static_cast<std::byte*>(buffer), count}));
}

/// False when the file itself has to be asked, and to tell what is wrong.
bool LumoWinFileStream::ReadAhead(void* buffer, size_t count) {
    constexpr size_t kWindowSize = 4096;
    // Writes do not update the window, so it serves only files that cannot be written through this
    // stream.
    if (access_ != LumoFileAccess::Read || count >= kWindowSize) return false;

    const uint64_t position = file_.GetPosition();
    // The whole read must lie in the window. With 4096 bytes from 0, a read of 10 at 4090 would
    // end at 4100, so the window is filled again from 4090.
    if (position < windowStart_ || position + count > windowStart_ + window_.size()) {
        windowStart_ = position;
        window_.resize(std::min<size_t>(kWindowSize, GetRemaining()));
        // A failed fill leaves the window empty, so its bytes are never taken for those of the
        // file. The caller then reads from the file itself, which reports the error.
        if (file_.ReadAt(position, std::as_writable_bytes(std::span(window_)))) window_.clear();
        if (count > window_.size()) return false;
    }
    LumoMoveBytes(window_.data() + (position - windowStart_), buffer, count);
    file_.SetPosition(position + count);
    return true;
}

void LumoWinFileStream::Write(const void* buffer, size_t count) {
    if (IsOpen()) LumoCheck(file_.Write({static_cast<const std::byte*>(buffer), count}));
}

void LumoWinFileStream::Seek(int64_t offset, LumoSeek mode) {
    if (!IsOpen()) LumoCheck(std::make_error_code(std::errc::bad_file_descriptor));
    if (mode == LumoSeek::End) offset += GetSize();
    if (mode == LumoSeek::Current) offset += GetPosition();
    // Nothing is clamped here, and a position behind the end is accepted. With a size of 100, End
    // with -10 gives 90.
    if (offset < 0 || offset > UINT32_MAX) LumoCheck(std::make_error_code(std::errc::invalid_argument));
    file_.SetPosition(offset);
}

uint32_t LumoWinFileStream::GetSize() const {
    uint64_t size = 0;
    if (IsOpen()) LumoCheck(file_.GetSize(size));
    // A size that does not fit into 32 bits is refused, since the cast would turn it into a
    // smaller one.
    if (size > UINT32_MAX) LumoCheck(std::make_error_code(std::errc::file_too_large));
    return static_cast<uint32_t>(size);
}

void LumoWinFileStream::SetSize(uint32_t size) {
    if (!IsOpen()) return;
    file_.SetPosition(size);
    LumoCheck(file_.SetSize(size));
}
