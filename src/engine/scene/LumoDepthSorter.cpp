#include "engine/scene/LumoDepthSorter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/LumoElement.h"

void LumoDepthSorter::SetMode(LumoSortMode mode) {
    mode_ = mode;
    MarkDirty();
}

void LumoDepthSorter::SetUsesFarEdge(bool farEdge) {
    farEdge_ = farEdge;
    MarkDirty();
}

void LumoDepthSorter::MarkDirty() {
    dirty_ = true;
    container_.NoteReordered();
}

void LumoDepthSorter::Sort() {
    LumoObjectList<LumoNode>& nodes = container_.GetChildren();
    if (!dirty_ || mode_ == LumoSortMode::None || nodes.GetCount() < 2) return;

    for (LumoNode* node : nodes) {
        const float key = KeyOf(*node);
        if (node->sortKey_ == key) continue;
        node->sortKey_ = key;
        // Two nodes can only change places if the key of one of them changed, so this repaints every such pair.
        if (LumoElement* element = node->AsElement()) element->MarkTreeChanged();
    }
    const auto behind = [](const LumoNode* a, const LumoNode* b) { return a->sortKey_ < b->sortKey_; };
    if (!std::is_sorted(nodes.begin(), nodes.end(), behind)) nodes.Sort(behind);
    dirty_ = false;
    container_.NoteReordered();
}

float LumoDepthSorter::KeyOf(LumoNode& node) const {
    float key = node.GetZ();
    if (mode_ != LumoSortMode::ByZ) {
        const LumoElement* element = node.AsElement();
        const LumoSize size = farEdge_ && element ? element->GetSize() : LumoSize{};
        key = mode_ == LumoSortMode::ByX ? node.GetX() + static_cast<float>(size.width)
                                         : node.GetY() + static_cast<float>(size.height);
    }
    return std::isnan(key) ? -std::numeric_limits<float>::infinity() : key;
}
