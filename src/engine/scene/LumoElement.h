#pragma once

#include <optional>
#include <span>

#include "engine/core/LumoRect.h"
#include "engine/core/LumoShortRect.h"
#include "engine/scene/LumoCoordinates.h"
#include "engine/scene/LumoDepthSorter.h"
#include "engine/scene/LumoNode.h"

class LumoCanvas;
class LumoGfxWorld;
class LumoUpdateRegion;
class LumoViewport;
struct LumoSceneMouse;

/// A node that can be seen and clicked. By default it shows the canvas that a derived class gives through `GetCanvas`.
/// Its children are sorted by z: those below 0 lie behind it, the others in front.
///
/// Renderers repaint only what they are told about. Linking, moving, hiding and clipping tell them; whoever changes
/// what an element looks like calls `MarkChanged`.
class LumoElement : public LumoNode {
public:
    LumoElement();
    ~LumoElement() override;

    uint32_t GetStillTime() const override { return StillTimeAs<LumoElement>(GetMotionStillTime()); }

    /// Link the element, and have it sorted into place in the next frame.
    void LinkToWorldAndInvalidate(LumoWorld& world);
    void LinkToElementAndInvalidate(LumoElement& parent);

    /// The sorter of the children.
    LumoDepthSorter& GetSorter() { return sorter_; }

    /// A change of z is only a change of order: the absolute z catches up with the next change of x or y.
    void SetPosition(float x, float y, float z) override;

    // Visibility.

    void SetHideCount(int count) override;

    /// Whether hiding the element hides its children too, as it does by default.
    void SetChildrenFollowVisibility(bool follow);
    bool ShowsChildren() const { return !IsHidden() || !childrenFollowVisibility_; }

    /// Draws the element only inside a rectangle of the world. Its children are not affected.
    void SetClip(std::optional<LumoRect> clip);
    const std::optional<LumoRect>& GetClip() const { return clip_; }

    // Geometry.

    virtual LumoCanvas* GetCanvas() const { return nullptr; }
    virtual LumoSize GetSize() const;

    /// In world coordinates.
    LumoRect GetRect() const;
    LumoFloatRect GetRectF() const;

    /// In view-relative coordinates.
    LumoRect GetRectIn(const LumoViewport& viewport) const;
    LumoPoint GetOffsetIn(const LumoViewport& viewport) const;

    // Repainting.

    bool IsChanged() const { return changed_; }
    /// Also tells the world, which may be sleeping through its frames.
    void MarkChanged();

    /// `MarkChanged` for the element and its descendants.
    void MarkTreeChanged();

    /// `MarkChanged` for a part of the picture, measured from its top-left corner. Where every viewport is in
    /// `LumoRenderMode::ChangedParts`, no more than that part is repainted.
    void MarkAreaChanged(const LumoRect& area);

    /// Has every viewport repaint the area where the element was last drawn, even if it is gone by then.
    void Invalidate();

    /// The "unchanged" promise: when the element changes, its new picture covers the old one, which need not be erased.
    void SetUnchanged(bool unchanged) { unchanged_ = unchanged; }
    bool IsUnchanged() const { return unchanged_; }

    /// Whether drawing the element twice differs from drawing it once.
    virtual bool IsBlended() const;

    // Drawing.

    /// The part of a rectangle of the world in which the element can show, in the viewport's canvas coordinates.
    LumoShortRect ClipToView(const LumoRect& worldRect, const LumoViewport& viewport) const;

    /// Draws what the viewport shows of the element, or only the region, which must lie within that. Returns the
    /// visible rectangle in canvas coordinates, all zero if there is none.
    LumoShortRect DrawInViewport(const LumoViewport& viewport, const LumoUpdateRegion* region = nullptr);

    /// Draws parts of the element, whose whole picture would fill `bounds`. All is in the target's coordinates.
    virtual void Draw(LumoGfxWorld& target, const LumoRect& bounds, std::span<const LumoShortRect> parts);

    /// In world coordinates; empty when the element is not on the screen.
    const LumoRect& GetLastDrawnRect() const { return lastDrawnRect_; }

    /// For the renderer of the world's last viewport, when it has drawn the element whole.
    void NoteDrawn();

    /// For renderers: on which side of its parent the element comes. Among unsorted children a sibling can change that.
    void NoteInFront(bool inFront);

    // Hit testing.

    /// Lets the mouse through to what lies below.
    void SetMouseTransparent(bool transparent) { mouseTransparent_ = transparent; }
    bool IsMouseTransparent() const { return mouseTransparent_; }

    /// Whether a point on a key-coloured pixel of the canvas misses, as it does by default.
    void SetPixelHit(bool pixelHit) { pixelHit_ = pixelHit; }

    /// The point is view-relative, and is compared with the clip rectangle as it is.
    bool ContainsPoint(const LumoViewport& viewport, LumoPoint point) const;

    /// Enters the element into the record if it contains the record's point. No element may be deleted from here.
    virtual void HitTest(LumoSceneMouse& mouse);

    /// A 1-bit picture of where the element is solid.
    virtual LumoCanvas* GetHitMask() const { return nullptr; }

    /// Whether the hit masks of the two, each at its local position, have a set pixel in common.
    bool HitTestPixel(const LumoElement& other) const;

protected:
    void UpdateAbsolutePosition() override;

    /// The sorter that orders the element among its siblings, if there is one.
    LumoDepthSorter* GetSiblingSorter() const;

    /// Draws parts of a picture that fills `bounds`.
    static void DrawParts(LumoGfxWorld& picture, LumoGfxWorld& target, const LumoRect& bounds,
                          std::span<const LumoShortRect> parts);

private:
    void InvalidateChildren();
    LumoRect RectAt(LumoPoint topLeft) const;

    bool changed_ = false;
    bool unchanged_ = false;
    bool childrenFollowVisibility_ = true;
    bool mouseTransparent_ = false;
    bool pixelHit_ = true;
    bool inFront_ = true;
    LumoRect lastDrawnRect_{};
    std::optional<LumoRect> clip_;
    LumoDepthSorter sorter_;
};
