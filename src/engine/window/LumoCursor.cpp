/*
 * Calls the platform only when the count goes from 0 to 1 or back to 0.
 */
#include "engine/window/LumoCursor.h"

#include "platform/display/Input.h"
#include "platform/system/ProcessWide.h"

namespace {

constinit platform::ProcessWide<int> hideCount;

}  // namespace

void LumoHideCursor() {
    if (++*hideCount == 1) platform::ShowCursor(false);
}

void LumoShowCursor() {
    if (*hideCount > 0 && --*hideCount == 0) platform::ShowCursor(true);
}
