#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace platform {

/// What the first bytes of a Smacker movie say about it.
struct MovieHeader {
    static constexpr size_t kSize = 104;
    /// The most pixels that a stored picture may have either way.
    static constexpr int kMaxExtent = 2048;

    /// Gives nothing for too few bytes, a signature other than "SMK2" and "SMK4", no frames, or an impossible size or
    /// period.
    static std::optional<MovieHeader> Parse(std::span<const uint8_t> bytes);

    /// The height of the picture as it is shown.
    int ShownHeight() const { return doubleHeight ? 2 * storedHeight : storedHeight; }
    int StoredFrameCount() const { return hasRingFrame ? frameCount + 1 : frameCount; }

    int width = 0;
    int storedHeight = 0;
    /// Without the ring frame.
    int frameCount = 0;
    int64_t frameMicroseconds = 0;
    /// One more frame is stored, which turns the last picture into the first.
    bool hasRingFrame = false;
    /// Every stored row is shown twice.
    bool doubleHeight = false;
    uint32_t treeBytes = 0;
};

}  // namespace platform
