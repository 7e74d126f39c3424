#pragma once

#include <memory>

#include "engine/core/LumoShortRect.h"
#include "engine/graphics/worlds/LumoCanvas.h"

class LumoUpdateRegion;

/// The canvas that stands for the display window, whose world it borrows.
///
/// When that world has a back buffer of its own, the canvas is screen-backed: renderers draw straight into it.
/// Otherwise they draw into an off-screen back buffer that covers only the dirty rectangle, and `Present` copies from
/// there.
class LumoDisplayCanvas : public LumoCanvas {
public:
    LumoDisplayCanvas();

    /// The world to draw into.
    LumoGfxWorld* GetWorld() override;

    /// The window's own world, in which drawing shows at once (or with the next flip); none before there is a display.
    LumoGfxWorld* GetWindowWorld() { return LumoCanvas::GetWorld(); }

    bool IsLive() override { return true; }
    bool IsScreenBacked() override;
    void UpdateSize() override;

    /// Grows the dirty rectangle to hold `rect`. Growing makes a new back buffer, and the old one's picture is gone.
    virtual void IncludeRect(const LumoShortRect& rect);

    /// Makes a new back buffer for the part of `rect` that lies on the canvas.
    virtual void SetDirtyRect(const LumoShortRect& rect);
    const LumoShortRect& GetDirtyRect() const { return dirty_; }

    /// Shows what the region covers, else what the rectangle covers, else everything.
    virtual void Present(const LumoShortRect* rect = nullptr, const LumoUpdateRegion* region = nullptr);

    /// Empties the dirty rectangle and frees the back buffer's pixels.
    virtual void ClearDirty();

    /// The same, but leaves a back buffer of one pixel.
    virtual void Reset();

    /// Makes the back buffer anew, of the kind that the current screen device wants.
    virtual void RecreateBackBuffer();

    /// Whether the back buffer has lost its picture, so that renderers must redraw and present in full. Whoever
    /// presents clears it.
    bool NeedsFullPresent() const { return fullPresent_; }
    void ClearFullPresent() { fullPresent_ = false; }

private:
    void CopyToWindow(const LumoShortRect& rect);

    std::unique_ptr<LumoGfxWorld> backBuffer_;
    LumoShortRect dirty_;
    bool fullPresent_ = true;
};
