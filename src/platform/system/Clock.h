#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

/// Milliseconds since some moment. The count wraps after 49.7 days: compare ticks only through the functions below.
uint32_t Ticks();

inline uint32_t TicksSince(uint32_t start) { return Ticks() - start; }

/// Whether tick `a` comes before tick `b`, of two that lie less than 24 days apart.
constexpr bool TickBefore(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

/// Whether `now` has come to a tick that lay less than 24 days ahead.
constexpr bool TickReached(uint32_t deadline, uint32_t now) { return !TickBefore(now, deadline); }
inline bool TickReached(uint32_t deadline) { return TickReached(deadline, Ticks()); }

/// How long it is until tick `tick` begins, of one that lies less than 24 days ahead; nothing once it has begun. A
/// wait that lasts this long ends as that tick begins, rather than somewhere within it.
std::chrono::nanoseconds TimeUntilTick(uint32_t tick);

/// Lets time pass without using the processor. A hand-run clock is simply advanced.
void Wait(uint32_t milliseconds);

/// Names the function that Wait calls before it sleeps and every few milliseconds after that, or none. The display
/// shows its changes from there, so that a fade is seen although nobody asks for messages.
void SetWaitHook(void (*hook)());

/// Stops the clock at the given tick; from then on only Wait moves it.
void RunClockByHand(uint32_t ticks = 0);
void RunClockFreely();
bool IsClockRunByHand();

}  // namespace platform
