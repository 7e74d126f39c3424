#pragma once

#include "engine/scene/LumoAnimFrame.h"
#include "engine/scene/LumoCanvasSlot.h"

/// A frame with a picture. Its canvases are held as `LumoCanvasSlot` describes.
class LumoCanvasFrame : public LumoAnimFrame {
public:
    void SetCanvas(LumoCanvas* canvas) {
        canvas_.Attach(canvas);
        MarkChanged();
    }
    LumoCanvas* GetCanvas() const override { return canvas_.GetAttached(); }

    /// Drops the canvas and only notes the reference: when to load it is for a derived frame to decide.
    void SetCanvasRef(const LumoCanvasRef& reference) {
        canvas_.Refer(reference);
        MarkChanged();
    }
    const std::optional<LumoCanvasRef>& GetCanvasRef() const { return canvas_.GetReference(); }

    void SetHitMask(LumoCanvas* mask) { hitMask_.Attach(mask); }
    LumoCanvas* GetHitMask() const override { return hitMask_.GetAttached(); }

private:
    LumoCanvasSlot canvas_;
    LumoCanvasSlot hitMask_;
};
