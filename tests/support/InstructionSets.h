#pragma once

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include <cstdint>

#include "engine/core/LumoScope.h"

/// A library's wide loops, as its own dispatch sees them.
struct WideLoops {
    int64_t (*getBuiltTargets)();  ///< The instruction sets that they are built for.
    int64_t (*getChosenTarget)();  ///< The one of those that a call would run on now.
};

/// Runs `body` once for each instruction set that the loops are built for and this processor has, with the loops held
/// to that set. A pass is named after its set, and fails at once if the library's dispatch chooses another.
template <class Body>
void ForEachInstructionSet(const WideLoops& loops, const Body& body) {
    const LumoScopeExit restore([] { hwy::SetSupportedTargetsForTest(0); });
    const int64_t targets = loops.getBuiltTargets() & hwy::SupportedTargets();
    for (int64_t remaining = targets; remaining != 0; remaining &= remaining - 1) {
        const int64_t target = remaining & -remaining;
        SCOPED_TRACE(hwy::TargetName(target));
        hwy::SetSupportedTargetsForTest(target);
        ASSERT_EQ(hwy::TargetName(loops.getChosenTarget()), std::string(hwy::TargetName(target)));
        body();
    }
}
