/*
 * Places nodes in a tree and moves them. A node can be in two lists at once: its home, which sets
 * its parent and world, and a loose container, which sets neither. Linking to a world or an
 * element first ends both memberships, then hands the world and the absolute position down the
 * subtree. UpdateFrame feeds motion steps back through SetPosition.
 */
#include "engine/scene/LumoNode.h"

#include <cassert>
#include <utility>

#include "engine/scene/LumoElement.h"
#include "engine/scene/LumoWorld.h"

void LumoNode::Membership::AddToContainer(LumoElementContainer& container, LumoNode& node) {
    RemoveFromContainer();
    entry_.Link(container.GetChildren(), node);
    container_ = &container;
    container.NoteReordered();
}

void LumoNode::Membership::RemoveFromContainer() {
    entry_.Unlink();
    // The pointer is cleared before the call, so the container is told of a node that has already
    // left.
    if (container_) std::exchange(container_, nullptr)->NoteReordered();
}

LumoNode::~LumoNode() = default;

void LumoNode::LinkToWorld(LumoWorld& world) { LinkTo(world, nullptr, &world); }

void LumoNode::LinkToElement(LumoElement& parent) {
    for (const LumoNode* ancestor = &parent; ancestor; ancestor = ancestor->parent_) assert(ancestor != this);
    LinkTo(parent, &parent, parent.GetWorld());
}

void LumoNode::LinkToContainer(LumoElementContainer& container) { loose_.AddToContainer(container, *this); }

void LumoNode::Unlink() {
    // A loose membership goes first and leaves the home intact; a second call is then needed to
    // leave the world.
    if (loose_.GetContainer())
        loose_.RemoveFromContainer();
    else
        LeaveHome();
}

void LumoNode::NoteReordered() {
    for (LumoElementContainer* container : {home_.GetContainer(), loose_.GetContainer()})
        if (container) container->NoteReordered();
}

void LumoNode::LinkTo(LumoElementContainer& home, LumoElement* parent, LumoWorld* world) {
    loose_.RemoveFromContainer();
    LeaveHome();
    home_.AddToContainer(home, *this);
    parent_ = parent;
    sortKey_.reset();
    SetWorld(world);
    UpdateAbsolutePosition();
    // It is drawn, and its time starts, with the world's next frame.
    if (world) world->NoteChange();
}

void LumoNode::LeaveHome() {
    home_.RemoveFromContainer();
    parent_ = nullptr;
    SetWorld(nullptr);
}

void LumoNode::SetWorld(LumoWorld* world) {
    // Runs while world_ is still the old world, where the element was last drawn.
    if (element_) element_->Invalidate();
    world_ = world;
    for (LumoNode* child : GetChildren()) child->SetWorld(world);
}

void LumoNode::SetPosition(float x, float y, float z) {
    if (position_ == Lumo3DPoint{x, y, z}) return;
    if (z != position_.z) NoteReordered();
    position_ = {x, y, z};
    UpdateAbsolutePosition();
}

void LumoNode::MoveBy(float dx, float dy, float dz) {
    SetPosition(position_.x + dx, position_.y + dy, position_.z + dz);
}

void LumoNode::UpdateAbsolutePosition() {
    // With the parent at x 100 and position_.x at 10, x becomes 110; the children come afterwards
    // because they add to this result.
    absolute_ = parent_ ? parent_->absolute_ + position_ : position_;
    for (LumoNode* child : GetChildren()) child->UpdateAbsolutePosition();
}

void LumoNode::UpdateFrame() {
    if (!IsMoving() || !world_ || pauseCount_ != 0) return;
    if (const auto step = GetStep(world_->GetFrameClock().Sample())) MoveBy(step->x, step->y, step->z);
}

bool LumoNode::IsVisible() const { return !IsHidden() && (!parent_ || parent_->IsVisible()); }
