/*
 * Alternates passes and waits until the quit flag is set; the second test keeps a pass that sets
 * it from being followed by a wait.
 */
#include "engine/window/LumoApplication.h"

LumoApplication::LumoApplication(int argument, bool configure) {
    if (configure) LumoApplication::Configure(argument);
    LumoCurrentTarget = this;
}

void LumoApplication::Run() {
    while (!quit_) {
        const LumoPeriodical::Due due = LumoPeriodical::RunAll();
        if (quit_) break;
        LumoPeriodical::WaitFor(due);
    }
}

void LumoApplication::ListenToMessage(LumoMessage message, void*) {
    if (message == kQuitRequested) quit_ = true;
}
