#pragma once

#include "engine/stream/LumoStream.h"
#include "engine/stream/LumoWinFilePath.h"
#include "platform/system/File.h"

using LumoFileAccess = platform::FileAccess;

/// A stream over a file. Every failure, a read that comes up short included, is OsError with the host's code. While the
/// stream is closed, reading, writing and resizing do nothing.
class LumoWinFileStream : public LumoStream {
public:
    LumoWinFileStream() = default;
    explicit LumoWinFileStream(std::string_view name) : path_(name) {}
    ~LumoWinFileStream() override;

    void SetPath(const LumoWinFilePath& path) { path_.Copy(path); }
    const LumoWinFilePath& GetPath() const { return path_; }

    /// `truncate` makes the file or empties it; else `create` makes it when it is missing; else it must exist.
    void Open(LumoFileAccess access, bool truncate = false, bool create = false);
    void Close();
    bool IsOpen() const { return file_.IsOpen(); }
    bool Exists() const;
    void Delete();

    void Read(void* buffer, size_t count) override;
    void Write(const void* buffer, size_t count) override;
    void Seek(int64_t offset, LumoSeek mode) override;
    uint32_t GetPosition() const override { return static_cast<uint32_t>(file_.GetPosition()); }
    uint32_t GetSize() const override;
    /// Leaves the position at the new end.
    void SetSize(uint32_t size) override;
    bool IsWritable() const override { return IsOpen() && access_ != LumoFileAccess::Read; }

    /// For the movie and sound layers, which read from the middle of a data file. Its position is the stream's.
    platform::File& GetFile() { return file_; }

protected:
    void OpenFor(platform::FileUsage usage, LumoFileAccess access, bool truncate, bool create);

private:
    bool ReadAhead(void* buffer, size_t count);

    LumoWinFilePath path_;
    platform::File file_;
    LumoFileAccess access_ = LumoFileAccess::Read;

    // A stretch of a file that is only read, so that a value does not cost a call to the host.
    std::vector<uint8_t> window_;
    uint64_t windowStart_ = 0;
};
