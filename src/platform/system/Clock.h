#pragma once

#include <cstdint>
#include <optional>

namespace platform {

/// Milliseconds since some moment. The count wraps after 49.7 days: compare ticks only through the two functions below.
uint32_t Ticks();

inline uint32_t TicksSince(uint32_t start) { return Ticks() - start; }

/// Whether the clock has come to a tick that lies less than 24 days away.
inline bool TickReached(uint32_t deadline) { return static_cast<int32_t>(Ticks() - deadline) >= 0; }

/// Lets time pass without using the processor. A hand-run clock is simply advanced.
void Wait(uint32_t milliseconds);

/// Says that something falls due at `deadline`, so that a wait for the next message ends there at the latest. The loop
/// gives the processor back only until then: whatever keeps time on the program's thread says when it is next due,
/// every time it looks and finds that it is not.
void WakeBy(uint32_t deadline);

/// The earliest deadline named since the last call, which forgets them.
std::optional<uint32_t> TakeWakeTime();

/// Names the function that Wait calls before it sleeps and every few milliseconds after that, or none. The display
/// shows its changes from there, so that a fade is seen although nobody asks for messages.
void SetWaitHook(void (*hook)());

/// Stops the clock at the given tick; from then on only Wait moves it.
void RunClockByHand(uint32_t ticks = 0);
void RunClockFreely();
bool IsClockRunByHand();

}  // namespace platform
