#include "platform/video/MovieClock.h"

#include "platform/system/Clock.h"

namespace platform {

MovieClock::MovieClock(int64_t period, bool noSkip) : period_(period), tolerance_(noSkip ? period : kLongestCatchUp) {}

MovieClock::Reading MovieClock::Read() {
    Reading reading;
    if (running_) reading.lateness = int64_t{TicksSince(startTicks_)} * 1000 - dueTime_;
    if (!running_ || (!reported_ && reading.lateness >= tolerance_)) {
        if (running_) dueTime_ = 0;
        running_ = true;
        startTicks_ = Ticks();
        reading = {.lateness = -dueTime_, .wasSet = true};
    }
    reported_ = reading.lateness >= 0;
    if (!reported_) WakeAtDueTime();
    return reading;
}

void MovieClock::Step() {
    dueTime_ = running_ ? dueTime_ + period_ : period_;
    reported_ = false;
    if (running_) WakeAtDueTime();
}

void MovieClock::Stop() {
    running_ = false;
    dueTime_ = 0;
    // Only the next reading starts it again.
    WakeBy(Ticks());
}

void MovieClock::WakeAtDueTime() const {
    constexpr int64_t kMicrosecondsPerTick = 1000;
    WakeBy(startTicks_ + static_cast<uint32_t>((dueTime_ + kMicrosecondsPerTick - 1) / kMicrosecondsPerTick));
}

}  // namespace platform
