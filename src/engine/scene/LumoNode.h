#pragma once

#include <cstdint>
#include <optional>
#include <typeinfo>

#include "engine/scene/Lumo3DPoint.h"
#include "engine/scene/LumoElementContainer.h"
#include "engine/scene/LumoMotion.h"

class LumoElement;
class LumoWorld;

/// Anything with a place in a world: a position, a movement and children. Only elements can be seen.
///
/// What a node is linked into owns it, and deletes it if it is still there at the end. A node may be deleted at any
/// time but during its own `UpdateFrame` or that of a descendant; from there, `MarkDead` does it.
class LumoNode : public LumoElementContainer, public LumoMotion {
public:
    LumoNode() = default;
    ~LumoNode() override;

    bool IsElement() const { return element_ != nullptr; }
    LumoElement* AsElement() const { return element_; }

    int32_t GetID() const { return id_; }
    void SetID(int32_t id) { id_ = id; }

    // Linking. A node always joins the end of a list.

    /// Both leave whatever the node was in, and take its descendants along.
    void LinkToWorld(LumoWorld& world);
    void LinkToElement(LumoElement& parent);

    /// Joins a loose container, and stays in any world or parent as well.
    void LinkToContainer(LumoElementContainer& container);

    /// Leaves the loose container if there is one, else the parent or the world. The caller owns what is in neither.
    void Unlink();

    /// Passes the news on to whatever the node is in.
    void NoteReordered() final;

    LumoWorld* GetWorld() const { return world_; }
    LumoElement* GetParent() const { return parent_; }

    /// Has the world delete the node in its next update.
    void MarkDead() { dead_ = true; }
    bool IsDead() const { return dead_; }

    // Position.

    /// Relative to the parent.
    const Lumo3DPoint& GetPosition() const { return position_; }
    virtual void SetPosition(float x, float y, float z);
    void MoveBy(float dx, float dy, float dz);

    /// Where the node shows, relative to its parent and in the world. An anim adds its frame's offset.
    virtual float GetX() const { return position_.x; }
    virtual float GetY() const { return position_.y; }
    float GetZ() const { return position_.z; }
    virtual float GetAbsoluteX() const { return absolute_.x; }
    virtual float GetAbsoluteY() const { return absolute_.y; }
    virtual float GetAbsoluteZ() const { return absolute_.z; }

    /// Called by the world in every frame; takes one step of the motion.
    virtual void UpdateFrame();

    /// For how many milliseconds of its world's frame clock the node goes on looking as it does, unless something else
    /// changes it: 0 when its next frame may change it, `kStill` when no time will. The world sleeps through the frames
    /// in which no node's time runs out.
    ///
    /// That is a saving, which must never cost a node a frame that it would use: a class derived from a class that
    /// knows its stillness may change in an `UpdateFrame` of its own. So a class answers only for objects of that very
    /// class (`StillTimeAs`), and every other node answers 0 and gets every frame.
    static constexpr uint32_t kStill = UINT32_MAX;
    virtual uint32_t GetStillTime() const { return StillTimeAs<LumoNode>(GetMotionStillTime()); }

    /// Pauses nest, and callers pair them: any count but 0 holds the node still.
    virtual void SetPaused(bool paused) { pauseCount_ += paused ? 1 : -1; }
    int GetPauseCount() const { return pauseCount_; }

    // Visibility.

    /// Hides nest, and callers pair them: any count but 0 hides the node.
    void SetHidden(bool hidden) { SetHideCount(hideCount_ + (hidden ? 1 : -1)); }
    virtual void SetHideCount(int count) { hideCount_ = count; }
    int GetHideCount() const { return hideCount_; }
    bool IsHidden() const { return hideCount_ != 0; }

    /// Whether neither the node nor any of its ancestors is hidden.
    bool IsVisible() const;

protected:
    /// For `LumoElement`, which passes itself.
    explicit LumoNode(LumoElement* element) : element_(element) {}

    /// Recomputes the absolute position of the node and of its descendants.
    virtual void UpdateAbsolutePosition();

    /// `stillTime` for an object of class `Known` itself, 0 for one of a class derived from it.
    template <class Known>
    uint32_t StillTimeAs(uint32_t stillTime) const {
        return typeid(*this) == typeid(Known) ? stillTime : 0;
    }

    /// What a node's own `UpdateFrame` does: 0 while it moves or is to be deleted, else `kStill`.
    uint32_t GetMotionStillTime() const { return IsDead() || (IsMoving() && pauseCount_ == 0) ? 0 : kStill; }

    Lumo3DPoint position_;

private:
    friend class LumoDepthSorter;

    /// The node's place in at most one container, which hears of its coming and going.
    class Membership {
    public:
        ~Membership() { RemoveFromContainer(); }

        void AddToContainer(LumoElementContainer& container, LumoNode& node);
        void RemoveFromContainer();
        LumoElementContainer* GetContainer() const { return container_; }

    private:
        LumoElementContainer* container_ = nullptr;
        LumoObjectList<LumoNode>::Entry entry_;
    };

    void LinkTo(LumoElementContainer& home, LumoElement* parent, LumoWorld* world);
    void LeaveHome();
    void SetWorld(LumoWorld* world);

    LumoElement* const element_ = nullptr;
    LumoWorld* world_ = nullptr;
    LumoElement* parent_ = nullptr;
    int hideCount_ = 0;
    int pauseCount_ = 0;
    bool dead_ = false;
    int32_t id_ = 0;
    Lumo3DPoint absolute_;
    std::optional<float> sortKey_;  ///< What the node's list was last sorted by.
    Membership home_;               ///< In the parent, else in the world.
    Membership loose_;              ///< In a loose container.
};
