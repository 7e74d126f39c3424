#pragma once

#include <cstdint>
#include <utility>

#include "engine/scene/LumoCanvasFrame.h"
#include "framework/anim/QxAnimHeader.h"

/// A frame of a Qx2DAnim: which of the anim's images it shows, and what it sets off.
class QxAnimFrame : public LumoCanvasFrame {
public:
    QxAnimFrame(int32_t image, QxFrameEvents events) : image_(image), events_(std::move(events)) {}

    /// From 1.
    int32_t GetImage() const { return image_; }
    const QxFrameEvents& GetEvents() const { return events_; }

private:
    int32_t image_;
    QxFrameEvents events_;
};
