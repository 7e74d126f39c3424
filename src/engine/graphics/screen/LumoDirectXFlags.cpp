/*
 * ORs bits into one process-wide value, so adding the same bits twice changes nothing and no call
 * here clears any.
 */
#include "engine/graphics/screen/LumoDirectXFlags.h"

#include "platform/system/ProcessWide.h"

namespace {

constinit platform::ProcessWide<LumoDirectXFlags> started;

}  // namespace

LumoDirectXFlags LumoGetDirectXFlags() { return *started; }

void LumoAddDirectXFlags(LumoDirectXFlags flags) { *started |= flags; }
