#pragma once

#include <cstdint>

#include "engine/core/LumoPeriodical.h"

/// The main loop as the program runs it, for a test that looks in between its passes: each pass follows the wait for
/// what the one before it answered, or for input.
class MainLoop {
public:
    using Due = LumoPeriodical::Due;

    /// The wait, then one pass.
    void RunPass() {
        LumoPeriodical::WaitFor(due_);
        due_ = LumoPeriodical::RunAll();
    }

    /// Passes until that much time has passed, the last wait cut short to end there.
    void RunFor(uint32_t milliseconds) {
        for (const Due end = Due::In(milliseconds); !end.IsReached();) {
            LumoPeriodical::WaitFor(Earliest(due_, end));
            due_ = LumoPeriodical::RunAll();
        }
    }

private:
    Due due_ = Due::Now();
};
