#pragma once

#include "engine/core/LumoRect.h"
#include "engine/scene/LumoBackground.h"
#include "engine/scene/LumoCanvasSlot.h"

/// A picture that repeats endlessly in both directions, with a top-left corner at the world's origin.
class LumoCanvasBackground : public LumoBackground {
public:
    explicit LumoCanvasBackground(LumoCanvas* canvas = nullptr) { canvas_.Attach(canvas); }

    /// See `LumoCanvasSlot`.
    void SetCanvas(LumoCanvas* canvas);
    void SetCanvasRef(const LumoCanvasRef& reference);
    LumoCanvas* GetCanvas() const { return canvas_.Get(); }

    void Draw(LumoGfxWorld& target, std::span<const LumoShortRect> parts, LumoViewport& viewport) override;
    int GetWidth() const override;
    int GetHeight() const override;

protected:
    /// Fills parts of a viewport with a repeating canvas, whose point `origin` lies at the viewport's top-left corner.
    static void DrawRepeating(LumoCanvas& canvas, LumoPoint origin, LumoGfxWorld& target,
                              std::span<const LumoShortRect> parts, const LumoViewport& viewport);

private:
    LumoCanvasSlot canvas_;
};
