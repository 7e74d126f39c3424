#pragma once

#include <cstddef>

/// How often this thread has allocated so far.
size_t AllocationCount();

/// What the whole process holds on the heap now.
size_t AllocatedBytes();

/// EXPECT_EQ(AllocationsOf([&] { sprite.DrawTo(screen, 0, 0); }), 0U);
template <class Action>
size_t AllocationsOf(Action&& action) {
    const size_t before = AllocationCount();
    action();
    return AllocationCount() - before;
}
