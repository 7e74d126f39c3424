#pragma once

#include "engine/window/LumoPointerDevice.h"

/// The platform's mouse, in screen co-ordinates.
class LumoWinPointerDevice : public LumoPointerDevice {
public:
    bool IsButtonDown() override;
    LumoPoint ReadRawPosition() override;

    /// Leaves the cursor alone while the user is in another program.
    void WriteRawPosition(LumoPoint position) override;
};
