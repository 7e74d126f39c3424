#include "engine/scene/LumoWorld.h"

#include <algorithm>
#include <utility>

#include "engine/core/LumoUpdateRegion.h"
#include "engine/graphics/worlds/LumoKeyedPixmapWorld.h"
#include "engine/scene/LumoColorBackground.h"
#include "engine/scene/LumoDepthSorter.h"
#include "engine/scene/LumoElement.h"
#include "engine/scene/LumoLayerRenderer.h"
#include "engine/scene/LumoNode.h"
#include "engine/scene/LumoSceneMouse.h"
#include "engine/scene/LumoViewport.h"
#include "engine/window/LumoDisplayCanvas.h"
#include "platform/system/Clock.h"
#include "platform/system/ProcessWide.h"

namespace {

constexpr uint32_t kMeasuredTurns = 16;
constexpr uint32_t kIdleFrameTime = 20;  ///< For a machine whose turns take no measurable time.
constexpr uint32_t kStallTime = 500;

int liveWorldCount = 0;
constinit platform::ProcessWide<LumoKeyedPixmapWorld> offscreenWorld;

void UpdateElements(LumoElementContainer& container) {
    container.GetChildren().ForEach([](LumoNode& node) {
        node.UpdateFrame();
        if (node.IsDead())
            delete &node;
        else if (!node.GetChildren().IsEmpty())
            UpdateElements(node);
    });
}

/// Whether an element of the container, or a descendant, is shown and looks other than when it was drawn.
bool HasVisibleChange(const LumoElementContainer& container) {
    for (const LumoNode* node : container.GetChildren()) {
        const LumoElement* element = node->AsElement();
        if ((element && element->IsChanged() && element->IsVisible()) || HasVisibleChange(*node)) return true;
    }
    return false;
}

/// The least still time of the nodes in a container and of all their descendants.
uint32_t StillTime(const LumoElementContainer& container) {
    uint32_t still = LumoNode::kStill;
    for (const LumoNode* node : container.GetChildren()) {
        still = std::min({still, node->GetStillTime(), StillTime(*node)});
        if (still == 0) break;
    }
    return still;
}

void PauseElements(LumoElementContainer& container, bool paused) {
    for (LumoNode* node : container.GetChildren()) {
        node->SetPaused(paused);
        PauseElements(*node, paused);
    }
}

}  // namespace

LumoWorld::LumoWorld() {
    SetBackground(std::make_unique<LumoColorBackground>());
    redrawAll_ = false;
    ++liveWorldCount;
}

LumoWorld::~LumoWorld() {
    background_.reset();
    // With the viewports gone first, the dying elements have nothing to invalidate.
    viewports_.DeleteAll();
    GetChildren().DeleteAll();
    if (--liveWorldCount == 0) offscreenWorld.Reset();
}

LumoGfxWorld& LumoWorld::GetOffscreenWorld(int width, int height) {
    if (offscreenWorld->GetWidth() < width || offscreenWorld->GetHeight() < height)
        offscreenWorld->Create(width, height);
    return *offscreenWorld;
}

LumoViewport& LumoWorld::AddViewport() { return *new LumoViewport(*this); }

std::unique_ptr<LumoLayerRenderer> LumoWorld::CreateLayer(LumoViewport&) { return nullptr; }

void LumoWorld::SetBackground(std::unique_ptr<LumoBackground> background) {
    background_ = std::move(background);
    if (background_) background_->world_ = this;
    ReleaseBuffers();
    InvalidateAll();
}

void LumoWorld::ReleaseBuffers() {
    for (const LumoViewport* viewport : viewports_)
        if (LumoLayerRenderer* renderer = viewport->GetRenderer()) renderer->ReleaseBuffer();
}

void LumoWorld::SetTimingMode(LumoTimingMode mode) {
    StopClock();
    timingMode_ = mode;
}

void LumoWorld::SetFrameTime(uint32_t frameTime) {
    StopClock();
    frameTime_ = frameTime;
}

void LumoWorld::StopClock() {
    clock_.Reset();
    sleptThrough_ = 0;
    wasClean_ = false;
    // Only a turn starts it again.
    Wake();
}

void LumoWorld::NoteChange() {
    // What changes while a frame is made is drawn by it. Once is enough: until the frame that draws it, each turn
    // asks for that frame.
    if (inFrame_ || std::exchange(changePending_, true)) return;
    Wake();
}

bool LumoWorld::IsFrameDue() {
    if (pauseCount_ != 0) return false;
    if (clock_.IsStopped()) clock_.Restart();
    const uint32_t elapsed = clock_.Sample();
    switch (timingMode_) {
        case LumoTimingMode::Fixed: return IsFixedFrameDue(elapsed);
        case LumoTimingMode::Measured:
            // The loop turns only when something is due, so every turn that finds the clock moved on is one that the
            // frame time measured on a loop that never rested would let through.
            MeasureFrameTime(elapsed);
            if (elapsed == 0) return false;
            break;
        default: break;
    }
    clock_.Restart();
    return true;
}

bool LumoWorld::IsFixedFrameDue(uint32_t elapsed) {
    if (elapsed < frameTime_) return false;
    // Frames in which nothing changes may be slept through: they would show what the last one showed, and the next
    // frame moves everything on by their time as well as its own, which comes to the same. A change that came while
    // they passed is shown at the tick of the frame after them, as it would have been. A stall is not slept through,
    // so that its time is clamped as before.
    const bool stalled = elapsedClamp_ != 0 && elapsed >= elapsedClamp_;
    if (wasClean_ && !stalled && MaySleepThroughFrames()) {
        // A change that came in this very pass is shown by a frame whose tick is now, if there is one.
        const uint32_t passed = IsDirty() ? (elapsed - 1) / frameTime_ : elapsed / frameTime_;
        const uint32_t frames =
            std::min({passed, FramesBefore(StillTime(*this)), (Due::kHorizon - sleptThrough_) / frameTime_});
        clock_.Skip(frames * frameTime_);
        sleptThrough_ += frames * frameTime_;
        if (elapsed - frames * frameTime_ < frameTime_) return false;
    }
    clock_.Restart();
    return true;
}

uint32_t LumoWorld::FramesBefore(uint32_t stillTime) const {
    if (stillTime == LumoNode::kStill) return UINT32_MAX;
    // Those whose time, with that of the frames slept through, stays short of the still time.
    return stillTime > sleptThrough_ ? (stillTime - sleptThrough_ - 1) / frameTime_ : 0;
}

bool LumoWorld::MaySleepThroughFrames() const { return frameTime_ != 0 && AreViewsStill() && !ChangesEveryFrame(); }

bool LumoWorld::IsDirty() const {
    if (redrawAll_ || changePending_) return true;
    for (const LumoViewport* viewport : viewports_)
        if (const LumoLayerRenderer* renderer = viewport->GetRenderer(); renderer && renderer->HasInvalidArea())
            return true;
    return HasVisibleChange(*this);
}

void LumoWorld::MeasureFrameTime(uint32_t elapsed) {
    if (elapsed == 0) {
        frameTime_ = kIdleFrameTime;
    } else if (measuredCount_ == kMeasuredTurns || (elapsed >= kStallTime && measuredCount_ > 0)) {
        frameTime_ = measuredSum_ / measuredCount_;
    } else {
        ++measuredCount_;
        measuredSum_ += elapsed;
        return;
    }
    measuredCount_ = 0;
    measuredSum_ = 0;
}

void LumoWorld::SetPaused(bool paused) {
    if (pauseCount_ == (paused ? 0 : 1)) {
        StopClock();
        PauseElements(*this, paused);
    }
    pauseCount_ += paused ? 1 : -1;
}

LumoPeriodical::Due LumoWorld::SpendTime() {
    clock_.Sample();
    const LumoFrameClock::Freeze freeze(clock_);
    if (elapsedClamp_ != 0) clock_.Clamp(elapsedClamp_);
    const bool drawn = IsFrameDue();
    if (drawn) {
        clock_.Carry(std::exchange(sleptThrough_, 0));
        changePending_ = false;
        RenderFrame(false);
    }
    wasClean_ = timingMode_ == LumoTimingMode::Fixed && pauseCount_ == 0 && !IsDirty();
    return NextFrameDue(drawn);
}

LumoPeriodical::Due LumoWorld::NextFrameDue(bool drawn) const {
    if (pauseCount_ != 0) return Due::Never();
    if (clock_.IsStopped()) return Due::Now();
    switch (timingMode_) {
        case LumoTimingMode::Fixed: {
            // A frame time beyond the clamp is never reached.
            if (elapsedClamp_ != 0 && frameTime_ > elapsedClamp_) return Due::Never();
            if (!wasClean_ || !MaySleepThroughFrames()) return Due::After(clock_.GetStart(), frameTime_);
            // The first frame in which an element changes by itself.
            const uint32_t frames = FramesBefore(StillTime(*this));
            if (frames == UINT32_MAX) return Due::Never();
            return Due::After(clock_.GetStart(), (uint64_t{frames} + 1) * frameTime_);
        }
        case LumoTimingMode::Measured: {
            // What changed since the frame, or in a turn too short to draw, is drawn as soon as the clock moves on;
            // otherwise the next frame is the one in which an element changes by itself.
            const uint32_t still = drawn && !changePending_ && AreViewsStill() ? StillTime(*this) : 0;
            if (still == LumoNode::kStill) return Due::Never();
            return Due::After(clock_.GetStart(), std::max<uint32_t>(still, 1));
        }
        default: return Due::Now();
    }
}

bool LumoWorld::AreViewsStill() const {
    return std::all_of(viewports_.begin(), viewports_.end(), [](const LumoViewport* view) { return view->IsStill(); });
}

void LumoWorld::RenderFrame(bool force) {
    const LumoFrameClock::Freeze freeze(clock_);
    const LumoScopedValue inFrame(inFrame_, true);
    if (force) InvalidateAll();
    for (LumoViewport* viewport : viewports_) viewport->Update();
    if (pauseCount_ == 0) {
        UpdateElements(*this);
        SortElements();
    }
    // An element's update may have paused the world.
    if (pauseCount_ == 0 || force) RenderViewports();
}

void LumoWorld::SortElements() {
    if (LumoDepthSorter* sorter = GetSorter()) sorter->Sort();
}

void LumoWorld::RenderViewports() {
    try {
        for (LumoViewport* viewport : viewports_) viewport->Render();
        FlushUpdateRequests();
        redrawAll_ = false;
    } catch (...) {
        // Nobody knows how much of the frame was drawn.
        requests_.clear();
        InvalidateAll();
        throw;
    }
}

void LumoWorld::InvalidateRect(const LumoRect& rect) {
    NoteChange();
    if (redrawAll_) return;
    for (const LumoViewport* viewport : viewports_)
        if (LumoLayerRenderer* renderer = viewport->GetRenderer()) renderer->InvalidateRect(viewport->ToVisible(rect));
}

void LumoWorld::AddUpdateRequest(const LumoUpdateRequest& request) {
    const auto sameCanvas = [&](const LumoUpdateRequest& queued) { return queued.canvas == request.canvas; };
    if (request.unique && std::any_of(requests_.begin(), requests_.end(), sameCanvas)) return;
    requests_.push_back(request);
}

void LumoWorld::FlushUpdateRequests() {
    while (!requests_.empty()) {
        const LumoUpdateRequest request = requests_.back();
        requests_.pop_back();
        const LumoShortRect rect = LumoShortRect::From(request.rect);
        request.canvas->Present(&rect, request.region);
        request.canvas->ClearFullPresent();
        if (request.clearRegion && request.region) request.region->Clear();
    }
}

void LumoWorld::ListenToMessage(LumoMessage message, void* parameter) {
    if (message != kElementQuery) return;
    auto& mouse = *static_cast<LumoSceneMouse*>(parameter);
    for (const LumoViewport* viewport : viewports_) {
        if (LumoLayerRenderer* renderer = viewport->GetRenderer()) renderer->HitTest(mouse);
        if (mouse.hit != LumoHit::Nothing) return MarkHandled();
    }
}
