/*
 * Gives a wrapping millisecond count from either the steady clock or a counter that Wait advances.
 * One flag chooses the source for reading and waiting alike, so the two agree.
 */
#include "platform/system/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

// The mixer's thread reads the clock too.
std::atomic<bool> byHand = false;
std::atomic<uint32_t> handTicks = 0;

void (*waitHook)() = nullptr;
constexpr uint32_t kHookIntervalMs = 4;

}  // namespace

uint32_t Ticks() {
    if (byHand) return handTicks;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::chrono::nanoseconds TimeUntilTick(uint32_t tick) {
    using std::chrono::milliseconds;
    if (byHand) return TickReached(tick, handTicks) ? milliseconds(0) : milliseconds(tick - handTicks);
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto begun = std::chrono::duration_cast<milliseconds>(now);
    const auto current = static_cast<uint32_t>(begun.count());
    if (TickReached(tick, current)) return milliseconds(0);
    // Takes off the part of the current millisecond already gone: at 1000.4 ms, tick 1005 is 4.6
    // ms away.
    return milliseconds(tick - current) - (now - begun);
}

void Wait(uint32_t milliseconds) {
    auto end = std::chrono::steady_clock::now();
    do {
        // With a hook, a wait of 10 runs as 4, 4 and 2. Adding to a fixed `end` keeps the hook's
        // own time from lengthening the wait.
        const uint32_t slice = waitHook ? std::min(milliseconds, kHookIntervalMs) : milliseconds;
        if (waitHook) waitHook();
        if (byHand)
            handTicks += slice;
        else
            std::this_thread::sleep_until(end += std::chrono::milliseconds(slice));
        milliseconds -= slice;
    } while (milliseconds > 0);
}

void SetWaitHook(void (*hook)()) { waitHook = hook; }

void RunClockByHand(uint32_t ticks) {
    // Set before the flag, so another thread that sees the flag finds the new tick.
    handTicks = ticks;
    byHand = true;
}

void RunClockFreely() { byHand = false; }

bool IsClockRunByHand() { return byHand; }

}  // namespace platform
