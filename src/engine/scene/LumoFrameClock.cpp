/*
 * Caches the elapsed time, which a stopped or frozen clock still returns.
 */
#include "engine/scene/LumoFrameClock.h"

#include <algorithm>

#include "platform/system/Clock.h"

uint32_t LumoFrameClock::Sample() {
    if (!stopped_ && freezeCount_ == 0) elapsed_ = platform::TicksSince(start_);
    return elapsed_;
}

void LumoFrameClock::Clamp(uint32_t limit) { elapsed_ = std::min(elapsed_, limit); }

void LumoFrameClock::Restart() {
    // Sampled before start_ moves, or the finished frame's length would be lost.
    Sample();
    start_ = platform::Ticks();
    stopped_ = false;
}

void LumoFrameClock::Reset() {
    stopped_ = true;
    elapsed_ = 0;
}
