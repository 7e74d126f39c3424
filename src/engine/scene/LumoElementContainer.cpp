/*
 * Searches the tree below the container by recursion and stops at the first match; the starting
 * node's own ID is not tested.
 */
#include "engine/scene/LumoElementContainer.h"

#include "engine/scene/LumoNode.h"

LumoElementContainer::LumoElementContainer() = default;
LumoElementContainer::~LumoElementContainer() = default;

LumoNode* LumoElementContainer::FindByID(int32_t id) const {
    for (LumoNode* child : children_) {
        if (child->GetID() == id) return child;
        if (LumoNode* descendant = child->FindByID(id)) return descendant;
    }
    return nullptr;
}
