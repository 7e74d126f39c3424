/*
 * Turns movements of the real cursor into movements of a separate position. Each pass adds the
 * difference between two raw readings and puts the cursor back in the middle when it is near an
 * edge; the raw position is then read afresh, so that the jump does not count as movement. Every
 * change of the position goes through SetPosition, which clamps it.
 */
#include "engine/window/LumoRelativeMouse.h"

#include <algorithm>
#include <optional>

#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/window/LumoCursor.h"
#include "engine/window/LumoPointerDevice.h"
#include "platform/system/ProcessWide.h"

namespace {

constinit platform::ProcessWide<std::optional<LumoPoint>> savedPosition;

}  // namespace

LumoRelativeMouse::LumoRelativeMouse(LumoPointerDevice& device, const LumoRect& bounds)
    : device_(device), bounds_(bounds) {
    GetScreenDevice().AddSubscriber(this);
    LumoHideCursor();
    // A saved position from other bounds is clamped to the new ones.
    SetPosition(savedPosition->value_or(GetMiddleOfBounds()));
    CentreCursor();
}

LumoRelativeMouse::~LumoRelativeMouse() {
    *savedPosition = position_;
    LumoShowCursor();
}

void LumoRelativeMouse::SetPosition(LumoPoint position) {
    // Right and bottom are exclusive: with bounds from 0 to 640, an x of 700 becomes 639.
    position_ = {std::min(std::max(position.x, bounds_.left), bounds_.right - 1),
                 std::min(std::max(position.y, bounds_.top), bounds_.bottom - 1)};
}

void LumoRelativeMouse::SetBounds(const LumoRect& bounds) {
    bounds_ = bounds;
    SetPosition(position_);
}

LumoPeriodical::Due LumoRelativeMouse::SpendTime() {
    const LumoPoint raw = device_.ReadRawPosition();
    // From x 50, raw readings of 320 and then 327 give 57.
    SetPosition({position_.x + raw.x - lastRaw_.x, position_.y + raw.y - lastRaw_.y});
    lastRaw_ = raw;
    LumoWinScreenDevice& screen = GetScreenDevice();
    // The test lies one pixel inside the screen, because a cursor stopped by the edge would show
    // no further movement.
    if (!LumoRect{1, 1, screen.GetWidth() - 1, screen.GetHeight() - 1}.Contains(raw)) CentreCursor();
    // A move of the mouse is input, which ends the loop's wait.
    return Due::Never();
}

void LumoRelativeMouse::ListenToMessage(LumoMessage message, void*) {
    if (message != kDisplayModeSet) return;
    CentreCursor();
    SetPosition(GetMiddleOfBounds());
}

LumoPoint LumoRelativeMouse::GetMiddleOfBounds() const {
    return {bounds_.left + bounds_.Width() / 2, bounds_.top + bounds_.Height() / 2};
}

void LumoRelativeMouse::CentreCursor() {
    LumoWinScreenDevice& screen = GetScreenDevice();
    device_.WriteRawPosition({screen.GetWidth() / 2, screen.GetHeight() / 2});
    // An inactive program may not move the cursor; taking the centre for granted would then count as a movement.
    lastRaw_ = device_.ReadRawPosition();
}
