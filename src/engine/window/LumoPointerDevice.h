#pragma once

#include <memory>

#include "engine/core/LumoRect.h"

class LumoRelativeMouse;

/// Where the mouse is and whether its button is down. The base stands for no mouse at all.
class LumoPointerDevice {
public:
    LumoPointerDevice();
    LumoPointerDevice(const LumoPointerDevice&) = delete;
    LumoPointerDevice& operator=(const LumoPointerDevice&) = delete;
    virtual ~LumoPointerDevice();

    /// The process-wide device: a `LumoWinPointerDevice` until another is set, which deletes the one before.
    static LumoPointerDevice& GetCurrent();
    static void SetCurrent(std::unique_ptr<LumoPointerDevice> device);

    /// Of the left button.
    virtual bool IsButtonDown() { return false; }

    /// The raw position, or the relative mouse's while there is one; plus the offset.
    virtual LumoPoint GetPosition();
    virtual void SetPosition(LumoPoint position);
    void SetOffset(LumoPoint offset) { offset_ = offset; }

    /// Hides the cursor, and has the mouse's movements move a position that stays inside `bounds`.
    virtual void StartRelative(const LumoRect& bounds);
    virtual void StopRelative();
    virtual void SetRelativeBounds(const LumoRect& bounds);

    virtual LumoPoint ReadRawPosition() { return {}; }
    virtual void WriteRawPosition(LumoPoint /*position*/) {}

private:
    std::unique_ptr<LumoRelativeMouse> relativeMouse_;
    LumoPoint offset_;
};
