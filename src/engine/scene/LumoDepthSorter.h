#pragma once

class LumoElementContainer;
class LumoNode;

enum class LumoSortMode { None = 0, ByX = 1, ByY = 2, ByZ = 3 };

/// Keeps a container's children in ascending order of one local coordinate, which is the order of drawing: the
/// smallest lies furthest back. Equal keys keep their order, and a key that is not a number counts as the smallest.
class LumoDepthSorter {
public:
    /// Starts out by z, and dirty.
    explicit LumoDepthSorter(LumoElementContainer& container) : container_(container) {}

    LumoSortMode GetMode() const { return mode_; }
    void SetMode(LumoSortMode mode);

    /// By x or y, the key can be an element's right or bottom edge instead of its position.
    bool UsesFarEdge() const { return farEdge_; }
    void SetUsesFarEdge(bool farEdge);

    bool IsDirty() const { return dirty_; }
    void MarkDirty();

    /// Does nothing unless dirty.
    void Sort();

private:
    float KeyOf(LumoNode& node) const;

    LumoElementContainer& container_;
    LumoSortMode mode_ = LumoSortMode::ByZ;
    bool farEdge_ = false;
    bool dirty_ = true;
};
