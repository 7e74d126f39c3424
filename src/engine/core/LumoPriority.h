#pragma once

enum class LumoPriority {
    Normal = 0,
    Raised = 1,  ///< High for the process, time-critical for the thread.
};

/// Setting any other level than these two does nothing.
void LumoSetProcessPriority(LumoPriority level);
void LumoSetThreadPriority(LumoPriority level);
LumoPriority LumoGetProcessPriority();
LumoPriority LumoGetThreadPriority();
