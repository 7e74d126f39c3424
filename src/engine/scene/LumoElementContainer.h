#pragma once

#include <cstdint>

#include "engine/scene/LumoObjectList.h"

class LumoNode;

/// Owns a list of nodes: the top-level elements of a world, the children of a node, or any loose collection.
class LumoElementContainer {
public:
    LumoElementContainer();
    virtual ~LumoElementContainer();

    /// The first node with that ID, depth first: a child, then its descendants, then the next child.
    LumoNode* FindByID(int32_t id) const;

    /// In list order, which is back to front once sorted.
    LumoObjectList<LumoNode>& GetChildren() { return children_; }
    const LumoObjectList<LumoNode>& GetChildren() const { return children_; }

    /// Told whenever the order of drawing below this container may have changed, or which nodes take part in it.
    virtual void NoteReordered() {}

private:
    LumoObjectList<LumoNode> children_;
};
