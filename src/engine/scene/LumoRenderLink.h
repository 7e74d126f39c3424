#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/LumoRect.h"

class LumoCanvas;
class LumoUpdateRegion;
class LumoViewport;
class LumoWorld;
struct LumoSceneMouse;

/// What a scrolling background keeps for one viewport: a ring-shaped copy of what is in view. The canvas's pixel at
/// (`ringOrigin` + p), wrapped to its size, shows the background's pixel at (`scroll` + p).
struct LumoBackBuffer {
    std::unique_ptr<LumoCanvas> canvas;
    LumoPoint ringOrigin{};
    LumoPoint scroll{};
    bool stale = true;  ///< The canvas must be drawn afresh.
};

/// Ties a viewport to the world that it shows. The base draws nothing: it only has the viewport's rectangle presented.
class LumoRenderLink {
public:
    LumoRenderLink(LumoWorld& world, LumoViewport& viewport);
    LumoRenderLink(const LumoRenderLink&) = delete;
    LumoRenderLink& operator=(const LumoRenderLink&) = delete;
    virtual ~LumoRenderLink();

    LumoViewport& GetViewport() const { return viewport_; }

    virtual void Render();

    /// Has the next `Render` draw everything.
    virtual void Invalidate() {}

    /// The largest viewport that can be filled; 0 for no limit.
    virtual int GetMaxWidth() const { return 0; }
    virtual int GetMaxHeight() const { return 0; }

    /// Fills in what lies under the record's point, if that is in the viewport.
    virtual void HitTest(LumoSceneMouse&) {}

    LumoBackBuffer& GetBackBuffer() { return backBuffer_; }
    void ReleaseBuffer();

protected:
    /// Asks the world to show the viewport's rectangle, or only a region of it, if the target is the display.
    void RequestPresent(LumoUpdateRegion* region, bool clearRegion);

    LumoWorld& world_;
    LumoViewport& viewport_;
    bool fullRedraw_ = true;

private:
    LumoBackBuffer backBuffer_;
};
