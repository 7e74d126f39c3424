#pragma once

#include <cstdint>

/// One anim's share of the memory that all anims may take together. A few stored bytes can stand for a picture of
/// megabytes or for thousands of frames, and a script can copy an anim without end, so no single check on a file
/// bounds their sum.
class QxAnimShare {
public:
    static constexpr uint64_t kLimit = 512 << 20;
    /// What even an empty anim counts for, which also bounds their number.
    static constexpr uint64_t kLeast = 64 << 10;

    /// Logs, and throws OutOfMemory, when the limit has been reached.
    QxAnimShare();
    QxAnimShare(const QxAnimShare&) = delete;
    QxAnimShare& operator=(const QxAnimShare&) = delete;
    ~QxAnimShare();

    /// Never fails: it is the next anim that is refused.
    void Add(uint64_t bytes);

private:
    uint64_t bytes_ = 0;
};
