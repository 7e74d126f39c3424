/*
 * Measures how late the current frame is by comparing the time since startTicks_ with dueTime_.
 * Step moves dueTime_ on, and Stop makes the next Read start afresh.
 */
#include "platform/video/MovieClock.h"

#include "platform/system/Clock.h"

namespace platform {

MovieClock::MovieClock(int64_t period, bool noSkip) : period_(period), tolerance_(noSkip ? period : kLongestCatchUp) {}

MovieClock::Reading MovieClock::Read() {
    Reading reading;
    if (running_) reading.lateness = int64_t{TicksSince(startTicks_)} * 1000 - dueTime_;
    if (!running_ || (!reported_ && reading.lateness >= tolerance_)) {
        // After a hold-up the frame is due now; a stopped clock instead keeps the period that Step
        // may have set.
        if (running_) dueTime_ = 0;
        running_ = true;
        startTicks_ = Ticks();
        reading = {.lateness = -dueTime_, .wasSet = true};
    }
    reported_ = reading.lateness >= 0;
    return reading;
}

void MovieClock::Step() {
    dueTime_ = running_ ? dueTime_ + period_ : period_;
    reported_ = false;
}

void MovieClock::Stop() {
    running_ = false;
    dueTime_ = 0;
}

Deadline MovieClock::GetDue() const {
    constexpr int64_t kMicrosecondsPerTick = 1000;
    if (!running_) return Deadline::Now();
    // Rounds up: 66667 microseconds become 67 ticks, since at tick 66 the frame would still be 667
    // early.
    return Deadline::After(startTicks_,
                           static_cast<uint64_t>((dueTime_ + kMicrosecondsPerTick - 1) / kMicrosecondsPerTick));
}

}  // namespace platform
