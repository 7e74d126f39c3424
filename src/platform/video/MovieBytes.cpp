/*
 * Serves a movie's bytes by offset, from memory_ or, while file_ is open, from the file. Measure
 * comes first and cuts size_ down to the movie itself; Preload and the bounds check in Read then
 * rely on that size.
 */
#include "platform/video/MovieBytes.h"

#include <algorithm>
#include <array>

#include "platform/system/LittleEndian.h"
#include "platform/video/MovieError.h"

namespace platform {

MovieBytes::MovieBytes(std::vector<uint8_t> bytes) : memory_(std::move(bytes)), size_(memory_.size()) {}

MovieBytes::MovieBytes(const File& file) : start_(file.GetPosition()) {
    uint64_t end = 0;
    // These calls return an error code, so "!" means success. On failure size_ stays 0 and Measure
    // reports Truncated.
    if (!file_.OpenAgain(file) && !file_.GetSize(end) && end > start_) size_ = end - start_;
}

std::optional<MovieHeader> MovieBytes::Measure(std::error_code& error) {
    const auto fail = [&](MovieError why) {
        error = why;
        return std::nullopt;
    };
    std::array<uint8_t, MovieHeader::kSize> headerBytes;
    if (!Read(0, headerBytes)) return fail(MovieError::Truncated);
    const std::optional<MovieHeader> header = MovieHeader::Parse(headerBytes);
    if (!header) return fail(MovieError::BadHeader);

    // Each frame has a size word, whose two low bits are flags, and a byte that names its contents.
    const size_t frameCount = header->StoredFrameCount();
    uint64_t size = MovieHeader::kSize + 5 * frameCount + header->treeBytes;
    // Checked before the size words are allocated, so a false frame count cannot ask for more
    // memory than the data justifies.
    if (size > size_) return fail(MovieError::Truncated);
    std::vector<uint8_t> sizeWords(4 * frameCount);
    if (!Read(MovieHeader::kSize, sizeWords)) return fail(MovieError::Truncated);
    // Clearing the flags turns 0x1003 into 0x1000. The sum has 64 bits, so large sizes do not
    // wrap.
    for (size_t i = 0; i < sizeWords.size(); i += 4) size += LoadLittleEndian<uint32_t>(sizeWords, i) & ~3U;
    if (size > size_) return fail(MovieError::Truncated);
    size_ = size;
    error.clear();
    return header;
}

bool MovieBytes::Preload() {
    if (!file_.IsOpen()) return true;
    memory_.resize(size_);
    // Read chooses its source by whether file_ is open, so the file is closed only after memory_
    // has been filled.
    if (!Read(0, memory_)) return false;
    file_.Close();
    return true;
}

bool MovieBytes::Read(uint64_t offset, std::span<uint8_t> bytes) const {
    // Subtracting avoids an overflow of offset plus length: with size_ 100 and offset 90, 11 bytes
    // are refused.
    if (offset > size_ || bytes.size() > size_ - offset) return false;
    if (file_.IsOpen()) return !file_.ReadAt(start_ + offset, std::as_writable_bytes(bytes));
    std::copy_n(memory_.data() + offset, bytes.size(), bytes.begin());
    return true;
}

}  // namespace platform
