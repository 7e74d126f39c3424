#pragma once

#include "engine/scene/LumoCanvasSlot.h"
#include "engine/scene/LumoElement.h"

/// An element that shows one canvas.
class LumoCanvasElement : public LumoElement {
public:
    explicit LumoCanvasElement(LumoCanvas* canvas = nullptr) { canvas_.Attach(canvas); }

    uint32_t GetStillTime() const override { return StillTimeAs<LumoCanvasElement>(GetMotionStillTime()); }

    /// See `LumoCanvasSlot`.
    void SetCanvas(LumoCanvas* canvas);
    void SetCanvasRef(const LumoCanvasRef& reference);
    LumoCanvas* GetCanvas() const override { return canvas_.Get(); }

    void SetHitMask(LumoCanvas* mask) { hitMask_.Attach(mask); }
    LumoCanvas* GetHitMask() const override { return hitMask_.Get(); }

private:
    void CanvasChanged();

    LumoCanvasSlot canvas_;
    LumoCanvasSlot hitMask_;
};
