#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/LumoPeriodical.h"
#include "engine/core/LumoRect.h"
#include "engine/core/LumoSubscriber.h"
#include "engine/scene/LumoDrawingOrder.h"
#include "engine/scene/LumoElementContainer.h"
#include "engine/scene/LumoFrameClock.h"

class LumoBackground;
class LumoDepthSorter;
class LumoDisplayCanvas;
class LumoGfxWorld;
class LumoLayerRenderer;
class LumoUpdateRegion;
class LumoViewport;

enum class LumoTimingMode {
    Fixed = 0,      ///< A frame whenever the frame time has passed.
    EveryTurn = 1,  ///< A frame on every turn.
    /// A frame on every turn in which time has passed. The loop turns when something is due, and the frame time follows
    /// the pace at which the frames really come.
    Measured = 2,
};

/// What a renderer wants shown once all viewports are drawn.
struct LumoUpdateRequest {
    LumoDisplayCanvas* canvas = nullptr;
    LumoRect rect{};
    LumoUpdateRegion* region = nullptr;  ///< If given, only this is presented.
    bool unique = false;                 ///< Dropped when the canvas already has a request.
    bool clearRegion = false;            ///< Empties the region once it is presented.
};

/// A scene of elements. It owns them, its background (white at first) and the viewports that show it. On its turn it
/// makes a frame if one is due: it moves and sorts the elements, renders each viewport and presents what changed. It
/// also answers the mouse router's `kElementQuery`.
///
/// A plain world neither sorts nor draws; scenes derive from `LumoSortedWorld`.
class LumoWorld : public LumoElementContainer, public LumoPeriodical, public LumoSubscriber {
public:
    static constexpr uint32_t kDefaultFrameTime = 40;
    static constexpr uint32_t kDefaultElapsedClamp = 500;

    LumoWorld();
    ~LumoWorld() override;

    /// Scratch pixels of at least that size, shared by all worlds. Good until the next call or the last world's end.
    static LumoGfxWorld& GetOffscreenWorld(int width, int height);

    // Contents.

    /// A new viewport, which the world owns.
    LumoViewport& AddViewport();
    const LumoObjectList<LumoViewport>& GetViewports() const { return viewports_; }

    LumoBackground* GetBackground() const { return background_.get(); }
    void SetBackground(std::unique_ptr<LumoBackground> background);

    /// Has the renderers drop what they have cached of the background.
    void ReleaseBuffers();

    /// The sorter of the top-level elements, if the world has one.
    virtual LumoDepthSorter* GetSorter() { return nullptr; }

    /// See `LumoDrawingOrder`.
    const std::vector<LumoElement*>& GetDrawingOrder() { return drawingOrder_.CollectElements(); }
    void NoteReordered() final { drawingOrder_.Invalidate(); }

    // Timing, in milliseconds. A change starts the wait for the next frame afresh.

    LumoTimingMode GetTimingMode() const { return timingMode_; }
    void SetTimingMode(LumoTimingMode mode);
    uint32_t GetFrameTime() const { return frameTime_; }
    void SetFrameTime(uint32_t frameTime);

    /// The most time that one frame may account for, so that nothing leaps after a stall; 0 for no limit.
    void SetElapsedClamp(uint32_t clamp) { elapsedClamp_ = clamp; }

    LumoFrameClock& GetFrameClock() { return clock_; }

    /// Starts the clock if it is stopped, and restarts it when the answer is yes.
    bool IsFrameDue();

    /// Pauses nest, and callers pair them. A paused world makes no frames, and its elements are paused with it.
    virtual void SetPaused(bool paused);
    int GetPauseCount() const { return pauseCount_; }

    // Frames.

    /// Draws a frame if one is due, and says when the next is: in fixed timing one frame time after this one; in
    /// measured timing when an element changes by itself next, or at once after a change from outside.
    Due SpendTime() override;

    /// Something changed how the world looks, outside a frame. Its next frame comes as soon as the timing allows.
    void NoteChange();

    /// One frame. A forced one redraws everything, and is drawn even while the world is paused.
    virtual void RenderFrame(bool force);

    /// Has the next frame redraw everything.
    void InvalidateAll() {
        redrawAll_ = true;
        NoteChange();
    }

    /// Whether each frame may show something new whatever the elements do, so that none may be slept through.
    virtual bool ChangesEveryFrame() const { return false; }
    bool NeedsFullRedraw() const { return redrawAll_; }

    /// Has the next frame repaint a rectangle of the world in every viewport.
    void InvalidateRect(const LumoRect& rect);

    void AddUpdateRequest(const LumoUpdateRequest& request);

    /// Presents the requests, the latest first.
    void FlushUpdateRequests();

    void ListenToMessage(LumoMessage message, void* parameter) override;

protected:
    /// The renderer for a new viewport, or none.
    virtual std::unique_ptr<LumoLayerRenderer> CreateLayer(LumoViewport& viewport);

private:
    friend class LumoViewport;

    void MeasureFrameTime(uint32_t elapsed);
    void StopClock();
    bool IsFixedFrameDue(uint32_t elapsed);
    /// How many frames from now pass before one reaches an element's still time, counting the time slept through.
    uint32_t FramesBefore(uint32_t stillTime) const;
    Due NextFrameDue(bool drawn) const;
    bool AreViewsStill() const;
    /// Whether the next frame must show something although no element's time runs out.
    bool IsDirty() const;
    /// Whether frames may be slept through at all.
    bool MaySleepThroughFrames() const;
    void SortElements();
    void RenderViewports();

    LumoDrawingOrder drawingOrder_{*this};
    LumoObjectList<LumoViewport> viewports_;
    std::unique_ptr<LumoBackground> background_;
    std::vector<LumoUpdateRequest> requests_;
    LumoFrameClock clock_;
    LumoTimingMode timingMode_ = LumoTimingMode::Measured;
    uint32_t frameTime_ = kDefaultFrameTime;
    uint32_t elapsedClamp_ = kDefaultElapsedClamp;
    uint32_t measuredCount_ = 0;
    uint32_t measuredSum_ = 0;
    int pauseCount_ = 0;
    bool redrawAll_ = false;
    bool changePending_ = false;
    bool inFrame_ = false;
    /// In fixed timing: the last turn found nothing to draw, and the time of the frames slept through since the last
    /// one drawn, which the next one adds to its own.
    bool wasClean_ = false;
    uint32_t sleptThrough_ = 0;
};
