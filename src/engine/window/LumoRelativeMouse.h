#pragma once

#include "engine/core/LumoPeriodical.h"
#include "engine/core/LumoRect.h"
#include "engine/core/LumoSubscriber.h"

class LumoPointerDevice;

/// A position that the mouse moves but that stays inside its bounds. The real cursor is hidden meanwhile, and is put
/// back in the middle of the screen whenever it reaches an edge, so that the mouse never runs out of room.
class LumoRelativeMouse : public LumoPeriodical, public LumoSubscriber {
public:
    /// Starts where the last relative mouse ended, or else in the middle of the bounds.
    LumoRelativeMouse(LumoPointerDevice& device, const LumoRect& bounds);
    ~LumoRelativeMouse() override;

    LumoPoint GetPosition() const { return position_; }
    void SetPosition(LumoPoint position);
    void SetBounds(const LumoRect& bounds);

    Due SpendTime() override;
    void ListenToMessage(LumoMessage message, void* parameter) override;

private:
    LumoPoint GetMiddleOfBounds() const;
    void CentreCursor();

    LumoPointerDevice& device_;
    LumoRect bounds_;
    LumoPoint position_;
    LumoPoint lastRaw_;
};
