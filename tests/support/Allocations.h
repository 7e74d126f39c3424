#pragma once

#include <cstddef>
#include <mutex>

/// How often this thread has allocated so far.
size_t AllocationCount();

/// What the process holds now: from `new` and, under the sanitizers, from `malloc` as well.
size_t AllocatedBytes();

/// EXPECT_EQ(AllocationsOf([&] { sprite.DrawTo(screen, 0, 0); }), 0U);
template <class Action>
size_t AllocationsOf(Action&& action) {
    const size_t before = AllocationCount();
    action();
    return AllocationCount() - before;
}

/// How often this thread has allocated or freed so far while the watched mutex was held, by this thread or another.
size_t HeapCallCountWhileHeld();

/// Has `HeapCallCountWhileHeld` watch `mutex` for as long as it lives.
class WatchedMutex {
public:
    explicit WatchedMutex(std::mutex& mutex);
    ~WatchedMutex();
    WatchedMutex(const WatchedMutex&) = delete;
    WatchedMutex& operator=(const WatchedMutex&) = delete;
};

/// The allocations and frees that `action` makes while `mutex` is held:
/// EXPECT_EQ(HeapCallsWhileHeld(*Mixer::Get()->Lock().mutex(), [&] { movie.DecodeFrame(); }), 0U);
template <class Action>
size_t HeapCallsWhileHeld(std::mutex& mutex, Action&& action) {
    const WatchedMutex watched(mutex);
    const size_t before = HeapCallCountWhileHeld();
    action();
    return HeapCallCountWhileHeld() - before;
}
