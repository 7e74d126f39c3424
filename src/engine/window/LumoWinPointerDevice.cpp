/*
 * Reads the left button and the cursor straight from the platform, and moves the cursor only while
 * the program is active.
 */
#include "engine/window/LumoWinPointerDevice.h"

#include "engine/core/LumoWindowState.h"
#include "platform/display/Input.h"

bool LumoWinPointerDevice::IsButtonDown() { return platform::IsButtonDown(platform::MouseButton::Left); }

LumoPoint LumoWinPointerDevice::ReadRawPosition() {
    const platform::Point cursor = platform::GetCursorPosition();
    return {cursor.x, cursor.y};
}

void LumoWinPointerDevice::WriteRawPosition(LumoPoint position) {
    // The move may not happen, so callers that depend on it must read the position back.
    if (!LumoAppInactive) platform::SetCursorPosition({position.x, position.y});
}
