#pragma once

#include <cstddef>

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
