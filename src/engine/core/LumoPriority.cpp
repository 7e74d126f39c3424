/*
 * Maps the two priority levels onto a pair of flags held by the platform layer, one for the
 * process and one for the thread; the getters read back what the setters wrote.
 */
#include "engine/core/LumoPriority.h"

#include "platform/system/Process.h"

namespace {

// Any other value, such as 2 cast to the enum, leaves the flag as it was.
void Set(bool& raised, LumoPriority level) {
    if (level == LumoPriority::Normal || level == LumoPriority::Raised) raised = level == LumoPriority::Raised;
}

LumoPriority Level(bool raised) { return raised ? LumoPriority::Raised : LumoPriority::Normal; }

}  // namespace

void LumoSetProcessPriority(LumoPriority level) { Set(platform::CurrentPriorities().processHigh, level); }

void LumoSetThreadPriority(LumoPriority level) { Set(platform::CurrentPriorities().threadTimeCritical, level); }

LumoPriority LumoGetProcessPriority() { return Level(platform::CurrentPriorities().processHigh); }

LumoPriority LumoGetThreadPriority() { return Level(platform::CurrentPriorities().threadTimeCritical); }
