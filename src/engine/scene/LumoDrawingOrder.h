#pragma once

#include <vector>

class LumoElement;
class LumoElementContainer;

/// A tree of elements as a flat list, back to front: hidden ones too, but not the children that they hide. Few frames
/// change that order, so the list is kept until it is invalidated.
class LumoDrawingOrder {
public:
    explicit LumoDrawingOrder(const LumoElementContainer& root) : root_(root) {}

    void Invalidate() { stale_ = true; }

    /// Sorts the children of the elements on its way. Good until the tree changes.
    const std::vector<LumoElement*>& CollectElements();

private:
    void CollectTree(LumoElement& element);

    const LumoElementContainer& root_;
    std::vector<LumoElement*> elements_;
    bool stale_ = true;
};
