#include "engine/scene/LumoDrawingOrder.h"

#include <utility>

#include "engine/scene/LumoElement.h"

const std::vector<LumoElement*>& LumoDrawingOrder::CollectElements() {
    if (!stale_) return elements_;
    elements_.clear();
    for (const LumoNode* node : root_.GetChildren())
        if (LumoElement* element = node->AsElement()) CollectTree(*element);
    stale_ = false;
    return elements_;
}

/// An element comes ahead of its first child whose z is 0 or more.
void LumoDrawingOrder::CollectTree(LumoElement& element) {
    if (element.GetChildren().IsEmpty() || !element.ShowsChildren()) return elements_.push_back(&element);

    element.GetSorter().Sort();
    bool pastParent = false;
    const auto passParent = [&] {
        if (!std::exchange(pastParent, true)) elements_.push_back(&element);
    };
    for (const LumoNode* node : element.GetChildren()) {
        if (node->GetZ() >= 0) passParent();
        if (LumoElement* child = node->AsElement()) {
            child->NoteInFront(pastParent);
            CollectTree(*child);
        }
    }
    passParent();
}
