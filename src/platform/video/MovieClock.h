#pragma once

#include <cstdint>

#include "platform/system/Deadline.h"

namespace platform {

/// When the frames of a movie are due. Times are in microseconds, so that a period such as 1/15 s does not drift.
class MovieClock {
public:
    /// A player that is further behind than this was not slow but held up: the movie goes on from where it was.
    static constexpr int64_t kLongestCatchUp = 1'000'000;

    struct Reading {
        /// How long the current frame has been due; negative before its time.
        int64_t lateness = 0;
        /// The clock was started or put back just now, so sound must be brought into step with it.
        bool wasSet = false;
    };

    MovieClock(int64_t period, bool noSkip);

    /// Starts a stopped clock. The time of a frame that was stepped to is then one period away.
    Reading Read();
    /// Moves on to the next frame.
    void Step();
    void Stop();

    /// The tick of the current frame; at once for a stopped clock, which only a reading starts.
    Deadline GetDue() const;

private:
    const int64_t period_;
    const int64_t tolerance_;
    bool running_ = false;
    uint32_t startTicks_ = 0;
    /// When the current frame is due, counted from `startTicks_`.
    int64_t dueTime_ = 0;
    /// The current frame has been reported as due. A player that stays on it, as on the last frame, is not behind.
    bool reported_ = false;
};

}  // namespace platform
