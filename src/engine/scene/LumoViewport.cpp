/*
 * Holds one viewport's target, rectangle and view, and moves the view on once a frame. The world
 * calls Update, which cuts the rectangle down and then, unless paused, applies the orientation or
 * else motion and spin; Render comes after the elements are updated. A new target, rectangle or
 * origin goes through Invalidate, which marks the renderer's layer and tells the world.
 */
#include "engine/scene/LumoViewport.h"

#include "engine/core/LumoNotifier.h"
#include "engine/scene/LumoLayerRenderer.h"
#include "engine/scene/LumoWorld.h"
#include "engine/window/LumoDisplayCanvas.h"
#include "platform/system/ProcessWide.h"

namespace {

constinit platform::ProcessWide<LumoNotifier> viewportNotifier;

}  // namespace

// The renderer is declared last, so CreateLayer gets a viewport whose other members are built.
// Linking waits until it has succeeded.
LumoViewport::LumoViewport(LumoWorld& world) : world_(world), renderer_(world.CreateLayer(*this)) {
    entry_.Link(world.viewports_, *this);
}

LumoViewport::~LumoViewport() {
    if (LumoNotifier* notifier = viewportNotifier.Find()) notifier->Broadcast(kViewportDestroyed, this);
}

LumoNotifier& LumoViewport::Notifier() { return *viewportNotifier; }

void LumoViewport::SetTarget(LumoCanvas* canvas) {
    target_.Attach(canvas);
    liveCanvas_ = dynamic_cast<LumoDisplayCanvas*>(canvas);
    Invalidate();
}

void LumoViewport::SetRect(const LumoRect& rect) {
    const LumoRect old = rect_;
    rect_ = LumoShortRect::From(rect).ToRect();
    Invalidate();
    // Only a new size drops the buffer: a move from {0, 0, 64, 64} to {10, 10, 74, 74} keeps it.
    if (renderer_ && (rect_.Width() != old.Width() || rect_.Height() != old.Height())) renderer_->ReleaseBuffer();
}

void LumoViewport::SetOrigin(float x, float y, float z) {
    origin_ = {x, y, z};
    Invalidate();
}

void LumoViewport::SetViewAngles(int a, int b, int c) {
    if (orientation_.IsActive())
        orientation_.SetAngles(a, b, c);
    else
        angles_.Set(a, b, c);
}

void LumoViewport::Update() {
    ClampRect();
    if (LumoDisplayCanvas* display = GetLiveCanvas()) display->IncludeRect(LumoShortRect::From(rect_));
    if (pauseCount_ == 0) MoveView();
}

void LumoViewport::ClampRect() {
    LumoRect rect = rect_;
    if (const LumoCanvas* target = GetTarget())
        rect = rect.Intersection({0, 0, target->GetWidth(), target->GetHeight()});
    // A maximum of 0 sets no limit. With a target 640 wide and a maximum of 500, a width of 800
    // becomes 640, then 500.
    if (renderer_) {
        const int maxWidth = renderer_->GetMaxWidth();
        const int maxHeight = renderer_->GetMaxHeight();
        if (maxWidth != 0 && rect.Width() > maxWidth) rect.right = rect.left + maxWidth;
        if (maxHeight != 0 && rect.Height() > maxHeight) rect.bottom = rect.top + maxHeight;
    }
    // SetRect invalidates, so calling it for an unchanged rectangle would redraw the view in every
    // frame.
    if (rect != rect_) SetRect(rect);
}

void LumoViewport::MoveView() {
    const uint32_t elapsed = world_.GetFrameClock().Sample();
    if (orientation_.IsActive()) {
        if (orientation_.Update(origin_, angles_, *this, spin_, elapsed)) Invalidate();
        return;
    }
    if (const auto step = GetStep(elapsed)) MoveOrigin(step->x, step->y, step->z);
    if (const auto turn = spin_.GetStep(elapsed))
        SetViewAngles(angles_.a + turn->a, angles_.b + turn->b, angles_.c + turn->c);
}

void LumoViewport::Render() {
    if (renderer_ && GetTarget()) renderer_->Render();
}

// Passes over followers without a target: if of A, B, C only B lacks one, A and B answer false, C
// true.
bool LumoViewport::RendersLast() const {
    const LumoViewport* next = entry_.GetNext();
    return !next || (!next->GetTarget() && next->RendersLast());
}

void LumoViewport::Invalidate() {
    if (renderer_) renderer_->Invalidate();
    world_.NoteChange();
}
