#include "engine/window/LumoApplication.h"

LumoApplication::LumoApplication(int argument, bool configure) {
    if (configure) LumoApplication::Configure(argument);
    LumoCurrentTarget = this;
}

void LumoApplication::Run() {
    while (!quit_) LumoPeriodical::RunAll();
}

void LumoApplication::ListenToMessage(LumoMessage message, void*) {
    if (message == kQuitRequested) quit_ = true;
}
