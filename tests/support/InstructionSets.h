#pragma once

#include <gtest/gtest.h>
#include <hwy/targets.h>

#include "engine/core/LumoScope.h"

/// Runs `body` once for each instruction set that the wide loops are built for and this processor has, with the loops
/// held to that set.
template <class Body>
void ForEachInstructionSet(const Body& body) {
    const LumoScopeExit restore([] { hwy::SetSupportedTargetsForTest(0); });
    for (const int64_t target : hwy::SupportedAndGeneratedTargets()) {
        SCOPED_TRACE(hwy::TargetName(target));
        hwy::SetSupportedTargetsForTest(target);
        body();
    }
}
