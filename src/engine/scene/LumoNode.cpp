#include "engine/scene/LumoNode.h"

#include <cassert>

#include "engine/scene/LumoElement.h"
#include "engine/scene/LumoWorld.h"

LumoNode::~LumoNode() = default;

void LumoNode::LinkToWorld(LumoWorld& world) { LinkTo(world, nullptr, &world); }

void LumoNode::LinkToElement(LumoElement& parent) {
    for (const LumoNode* ancestor = &parent; ancestor; ancestor = ancestor->parent_) assert(ancestor != this);
    LinkTo(parent, &parent, parent.GetWorld());
}

void LumoNode::LinkToContainer(LumoElementContainer& container) {
    containerEntry_.Link(container.GetChildren(), *this);
}

void LumoNode::Unlink() {
    if (containerEntry_.IsLinked())
        containerEntry_.Unlink();
    else
        LeaveHome();
}

void LumoNode::LinkTo(LumoElementContainer& home, LumoElement* parent, LumoWorld* world) {
    containerEntry_.Unlink();
    LeaveHome();
    homeEntry_.Link(home.GetChildren(), *this);
    parent_ = parent;
    sortKey_.reset();
    SetWorld(world);
    UpdateAbsolutePosition();
}

void LumoNode::LeaveHome() {
    homeEntry_.Unlink();
    parent_ = nullptr;
    SetWorld(nullptr);
}

void LumoNode::SetWorld(LumoWorld* world) {
    if (element_) element_->Invalidate();
    world_ = world;
    for (LumoNode* child : GetChildren()) child->SetWorld(world);
}

void LumoNode::SetPosition(float x, float y, float z) {
    if (position_ == Lumo3DPoint{x, y, z}) return;
    position_ = {x, y, z};
    UpdateAbsolutePosition();
}

void LumoNode::MoveBy(float dx, float dy, float dz) {
    SetPosition(position_.x + dx, position_.y + dy, position_.z + dz);
}

void LumoNode::UpdateAbsolutePosition() {
    absolute_ = parent_ ? parent_->absolute_ + position_ : position_;
    for (LumoNode* child : GetChildren()) child->UpdateAbsolutePosition();
}

void LumoNode::UpdateFrame() {
    if (!IsMoving() || !world_ || pauseCount_ != 0) return;
    if (const auto step = GetStep(world_->GetFrameClock().Sample())) MoveBy(step->x, step->y, step->z);
}

bool LumoNode::IsVisible() const { return !IsHidden() && (!parent_ || parent_->IsVisible()); }
