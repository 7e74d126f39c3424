#pragma once

#include <vector>

#include "engine/core/LumoUpdateRegion.h"
#include "engine/scene/LumoRenderLink.h"
#include "engine/scene/LumoRenderMode.h"

class LumoElement;
class LumoGfxWorld;

/// Draws a world's background and elements into one viewport, and works out how little of that a frame needs.
///
/// Two regions carry the dirty area: where the background is repainted, and what is presented afterwards. In the modes
/// that skip elements the first always lies within the second, and every element is redrawn wherever it meets the
/// second, so that no erased pixel is left bare.
class LumoLayerRenderer : public LumoRenderLink {
public:
    using LumoRenderLink::LumoRenderLink;

    LumoRenderMode GetMode() const { return mode_; }
    void SetMode(LumoRenderMode mode);

    void Render() override;
    void Invalidate() override {
        fullRedraw_ = true;
        invalidated_ = true;
    }
    /// Whether anything was invalidated since the last frame, which the next one repaints whatever the elements do.
    bool HasInvalidArea() const { return invalidated_; }

    /// Has the next frame repaint and present a part of the viewport's rectangle, in canvas coordinates.
    void InvalidateRect(const LumoShortRect& rect);

    int GetMaxWidth() const override;
    int GetMaxHeight() const override;

    /// The topmost element that takes the point wins; failing that, the background.
    void HitTest(LumoSceneMouse& mouse) override;

private:
    /// An element that the frame may have to draw.
    struct Layer {
        LumoElement* element;
        LumoShortRect visible;  ///< Where an unchanged element lies on the canvas.
        bool redraw;            ///< It is drawn whole.
    };

    LumoRenderMode ChooseMode(LumoGfxWorld& target);
    void RenderFull(LumoGfxWorld& target, LumoRenderMode mode);
    void RenderIncremental(LumoGfxWorld& target, LumoRenderMode mode);
    void DrawBackground(LumoGfxWorld& target);
    void DrawElements(LumoRenderMode mode);

    void CollectDirty();
    void ChooseLayers(const LumoRect& area);
    void PropagateOverlaps();
    void ClipRegionsToElements();
    void DrawChangedElements(LumoRenderMode mode);

    LumoRenderMode mode_ = LumoRenderMode::AllElements;
    bool invalidated_ = true;
    LumoUpdateRegion erase_;
    LumoUpdateRegion present_;

    // Scratch of one frame, kept for its storage.
    std::vector<Layer> layers_;  ///< Back to front.
    LumoUpdateRegion parts_;
};
