#pragma once

#include <list>
#include <utility>

/// An ordered list of pointers that may change, or even be destroyed, while it is being walked, by any number of nested
/// walks. A walk never meets an item that was erased, and does meet one that was appended.
template <class T>
class LumoSafeList {
public:
    using Position = typename std::list<T*>::iterator;

    class Walk {
    public:
        explicit Walk(LumoSafeList& list)
            : list_(&list), next_(list.items_.begin()), outer_(std::exchange(list.innermost_, this)) {}
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        ~Walk() {
            if (list_) list_->innermost_ = outer_;
        }

        bool AtEnd() const { return !list_ || next_ == list_->items_.end(); }
        /// The next item, or none at the end.
        T* Next() { return AtEnd() ? nullptr : *next_++; }

    private:
        friend LumoSafeList;
        LumoSafeList* list_;
        Position next_;
        Walk* outer_;
    };

    LumoSafeList() = default;
    LumoSafeList(const LumoSafeList&) = delete;
    LumoSafeList& operator=(const LumoSafeList&) = delete;
    ~LumoSafeList() {
        for (Walk* walk = innermost_; walk; walk = walk->outer_) walk->list_ = nullptr;
    }

    Position Append(T* item) {
        const Position position = items_.insert(items_.end(), item);
        for (Walk* walk = innermost_; walk; walk = walk->outer_)
            if (walk->AtEnd()) walk->next_ = position;
        return position;
    }

    void Erase(Position position) {
        for (Walk* walk = innermost_; walk; walk = walk->outer_)
            if (walk->next_ == position) ++walk->next_;
        items_.erase(position);
    }

    /// For loops that leave the list alone.
    const std::list<T*>& Items() const { return items_; }

private:
    std::list<T*> items_;
    Walk* innermost_ = nullptr;
};
