#include "engine/scene/LumoElement.h"

#include <algorithm>

#include "engine/core/LumoUpdateRegion.h"
#include "engine/graphics/worlds/LumoCanvas.h"
#include "engine/graphics/worlds/LumoWorldLock.h"
#include "engine/scene/LumoLayerRenderer.h"
#include "engine/scene/LumoMaskOverlap.h"
#include "engine/scene/LumoSceneMouse.h"
#include "engine/scene/LumoViewport.h"
#include "engine/scene/LumoWorld.h"

namespace {

LumoGfxWorld* WorldOf(LumoCanvas* canvas) { return canvas ? canvas->GetWorld() : nullptr; }

/// Cuts a caller's rectangle down to where offsetting it cannot overflow.
LumoRect Limited(const LumoRect& rect) {
    return {LumoTruncate(rect.left), LumoTruncate(rect.top), LumoTruncate(rect.right), LumoTruncate(rect.bottom)};
}

}  // namespace

LumoElement::LumoElement() : LumoNode(this), sorter_(*this) {}

LumoElement::~LumoElement() {
    GetChildren().DeleteAll();
    Invalidate();
}

void LumoElement::LinkToWorldAndInvalidate(LumoWorld& world) {
    LinkToWorld(world);
    if (LumoDepthSorter* sorter = world.GetSorter()) sorter->MarkDirty();
}

void LumoElement::LinkToElementAndInvalidate(LumoElement& parent) {
    LinkToElement(parent);
    parent.GetSorter().MarkDirty();
}

LumoDepthSorter* LumoElement::GetSiblingSorter() const {
    if (LumoElement* parent = GetParent()) return &parent->GetSorter();
    return GetWorld() ? GetWorld()->GetSorter() : nullptr;
}

void LumoElement::SetPosition(float x, float y, float z) {
    const bool newX = x != position_.x;
    const bool newY = y != position_.y;
    const bool newZ = z != position_.z;
    if (LumoDepthSorter* sorter = GetSiblingSorter()) {
        using enum LumoSortMode;
        const LumoSortMode mode = sorter->GetMode();
        if ((mode == ByX && newX) || (mode == ByY && newY) || (mode == ByZ && newZ)) sorter->MarkDirty();
    }
    if (newX || newY) {
        position_.x = x;
        position_.y = y;
        UpdateAbsolutePosition();
    }
    if (newZ) {
        position_.z = z;
        MarkChanged();
        NoteReordered();
    }
}

void LumoElement::UpdateAbsolutePosition() {
    MarkChanged();
    LumoNode::UpdateAbsolutePosition();
}

void LumoElement::SetHideCount(int count) {
    const bool wasHidden = IsHidden();
    LumoNode::SetHideCount(count);
    if (IsHidden() == wasHidden) return;
    Invalidate();
    if (childrenFollowVisibility_) InvalidateChildren();
}

void LumoElement::SetChildrenFollowVisibility(bool follow) {
    if (follow != childrenFollowVisibility_ && IsHidden()) InvalidateChildren();
    childrenFollowVisibility_ = follow;
}

/// For when the children appear or disappear.
void LumoElement::InvalidateChildren() {
    if (!GetChildren().IsEmpty()) NoteReordered();
    for (const LumoNode* node : GetChildren()) {
        if (LumoElement* child = node->AsElement()) {
            child->Invalidate();
            child->InvalidateChildren();
        }
    }
}

void LumoElement::SetClip(std::optional<LumoRect> clip) {
    clip_ = clip ? std::optional(Limited(*clip)) : std::nullopt;
    Invalidate();
}

LumoSize LumoElement::GetSize() const {
    const LumoCanvas* canvas = GetCanvas();
    return canvas ? LumoSize{canvas->GetWidth(), canvas->GetHeight()} : LumoSize{};
}

LumoRect LumoElement::RectAt(LumoPoint topLeft) const {
    const LumoSize size = GetSize();
    return LumoRect::At(topLeft.x, topLeft.y, size.width, size.height);
}

LumoRect LumoElement::GetRect() const { return RectAt({LumoTruncate(GetAbsoluteX()), LumoTruncate(GetAbsoluteY())}); }

LumoFloatRect LumoElement::GetRectF() const {
    const float x = GetAbsoluteX();
    const float y = GetAbsoluteY();
    const LumoSize size = GetSize();
    return {x, y, x + static_cast<float>(size.width), y + static_cast<float>(size.height)};
}

LumoRect LumoElement::GetRectIn(const LumoViewport& viewport) const { return RectAt(GetOffsetIn(viewport)); }

LumoPoint LumoElement::GetOffsetIn(const LumoViewport& viewport) const {
    const Lumo3DPoint& origin = viewport.GetOrigin();
    return {LumoTruncate(GetAbsoluteX() - origin.x), LumoTruncate(GetAbsoluteY() - origin.y)};
}

void LumoElement::MarkChanged() {
    changed_ = true;
    if (LumoWorld* world = GetWorld()) world->NoteChange();
}

void LumoElement::MarkTreeChanged() {
    MarkChanged();
    for (const LumoNode* node : GetChildren())
        if (LumoElement* child = node->AsElement()) child->MarkTreeChanged();
}

void LumoElement::MarkAreaChanged(const LumoRect& area) {
    if (changed_) return;
    if (lastDrawnRect_.IsEmpty() || !GetWorld()) return MarkChanged();
    const LumoRect dirty = Limited(area).Moved(lastDrawnRect_.left, lastDrawnRect_.top).Intersection(lastDrawnRect_);
    for (const LumoViewport* viewport : GetWorld()->GetViewports()) {
        LumoLayerRenderer* renderer = viewport->GetRenderer();
        if (!renderer || renderer->GetMode() < LumoRenderMode::ChangedParts) return MarkChanged();
        renderer->InvalidateRect(ClipToView(dirty, *viewport));
    }
    GetWorld()->NoteChange();
}

void LumoElement::Invalidate() {
    MarkChanged();
    if (!lastDrawnRect_.IsEmpty() && GetWorld()) GetWorld()->InvalidateRect(lastDrawnRect_);
    lastDrawnRect_ = {};
}

bool LumoElement::IsBlended() const {
    LumoCanvas* canvas = GetCanvas();
    return canvas && canvas->IsBlended();
}

LumoShortRect LumoElement::ClipToView(const LumoRect& worldRect, const LumoViewport& viewport) const {
    return viewport.ToVisible(clip_ ? worldRect.Intersection(*clip_) : worldRect);
}

LumoShortRect LumoElement::DrawInViewport(const LumoViewport& viewport, const LumoUpdateRegion* region) {
    const LumoRect rect = GetRect();
    const LumoShortRect visible = ClipToView(rect, viewport);
    LumoGfxWorld* target = WorldOf(viewport.GetTarget());
    if (target && !visible.IsEmpty())
        Draw(*target, viewport.ToCanvas(rect), region ? region->GetRects() : std::span(&visible, 1));
    return visible;
}

void LumoElement::Draw(LumoGfxWorld& target, const LumoRect& bounds, std::span<const LumoShortRect> parts) {
    LumoGfxWorld* picture = WorldOf(GetCanvas());
    if (!picture) return;
    if (parts.size() == 1 && parts.front().ToRect() == bounds)
        picture->DrawTo(target, bounds.left, bounds.top);
    else
        DrawParts(*picture, target, bounds, parts);
}

void LumoElement::DrawParts(LumoGfxWorld& picture, LumoGfxWorld& target, const LumoRect& bounds,
                            std::span<const LumoShortRect> parts) {
    const LumoWorldLock pictureLock(picture);
    const LumoWorldLock targetLock(target);
    for (const LumoShortRect& part : parts)
        picture.DrawRectTo(target, part.ToRect().Moved(-bounds.left, -bounds.top), part.left, part.top);
}

void LumoElement::NoteDrawn() {
    changed_ = false;
    lastDrawnRect_ = GetRect();
}

void LumoElement::NoteInFront(bool inFront) {
    if (inFront != inFront_) MarkTreeChanged();
    inFront_ = inFront;
}

bool LumoElement::ContainsPoint(const LumoViewport& viewport, LumoPoint point) const {
    if (!IsVisible() || (clip_ && !clip_->Contains(point))) return false;
    const LumoRect rect = GetRectIn(viewport);
    if (!rect.Contains(point)) return false;

    LumoGfxWorld* picture = pixelHit_ ? WorldOf(GetCanvas()) : nullptr;
    if (!picture) return true;
    bool isKey = false;
    return picture->GetPixelColor(point.x - rect.left, point.y - rect.top, nullptr, &isKey) && !isKey;
}

void LumoElement::HitTest(LumoSceneMouse& mouse) {
    if (!ContainsPoint(*mouse.viewport, mouse.viewPoint)) return;
    mouse.element = this;
    mouse.canvas = GetCanvas();
    mouse.hit = mouse.canvas ? LumoHit::ElementWithCanvas : LumoHit::ElementWithoutCanvas;
}

bool LumoElement::HitTestPixel(const LumoElement& other) const {
    LumoGfxWorld* mask = WorldOf(GetHitMask());
    LumoGfxWorld* otherMask = WorldOf(other.GetHitMask());
    if (!mask || !otherMask) return false;
    const LumoPixelLock lock(*mask, LumoPixelAccess::ReadOnly);
    const LumoPixelLock otherLock(*otherMask, LumoPixelAccess::ReadOnly);
    const LumoPoint offset{LumoTruncate(other.GetX()) - LumoTruncate(GetX()),
                           LumoTruncate(other.GetY()) - LumoTruncate(GetY())};
    return LumoMaskOverlap(lock.GetBuffer(), otherLock.GetBuffer(), offset);
}
