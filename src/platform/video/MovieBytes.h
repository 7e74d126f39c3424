#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "platform/system/File.h"
#include "platform/video/MovieHeader.h"

namespace platform {

/// The bytes of one movie, in memory or somewhere in a file, seen as starting at 0.
class MovieBytes {
public:
    explicit MovieBytes(std::vector<uint8_t> bytes);
    /// Everything from the file's position on, read through a handle of its own; no bytes if that fails.
    explicit MovieBytes(const File& file);

    /// Reads the header and the frame sizes, and drops whatever follows the movie. Gives nothing unless all the bytes
    /// that they promise are there, and then says why in `error`.
    std::optional<MovieHeader> Measure(std::error_code& error);
    /// Moves the bytes into memory and lets go of the file.
    bool Preload();

    uint64_t Size() const { return size_; }
    /// Fills all of `bytes`, or answers false.
    bool Read(uint64_t offset, std::span<uint8_t> bytes) const;

private:
    std::vector<uint8_t> memory_;
    File file_;
    uint64_t start_ = 0;
    uint64_t size_ = 0;
};

}  // namespace platform
