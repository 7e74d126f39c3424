#pragma once

#include <cstddef>
#include <iterator>

#include "engine/core/LumoSafeList.h"

/// An ordered list that owns whatever is still in it when it dies. An object joins through an `Entry` of its own, and
/// so leaves in constant time, at the latest when it is destroyed. An object that someone else owns may therefore be
/// linked too, as long as it is unlinked or destroyed before the list.
template <class T>
class LumoObjectList {
public:
    /// An object's place in at most one list.
    class Entry {
    public:
        Entry() = default;
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        ~Entry() { Unlink(); }

        /// Moves `object`, the holder of this entry, to the end of `list`.
        void Link(LumoObjectList& list, T& object) {
            Unlink();
            position_ = list.objects_.Append(&object);
            list_ = &list;
        }

        void Unlink() {
            if (list_) list_->objects_.Erase(position_);
            list_ = nullptr;
        }

        /// The neighbours of a linked entry; none at the ends.
        T* GetPrevious() const { return position_ == list_->begin() ? nullptr : *std::prev(position_); }
        T* GetNext() const { return std::next(position_) == list_->end() ? nullptr : *std::next(position_); }

    private:
        LumoObjectList* list_ = nullptr;
        typename LumoSafeList<T>::Position position_;
    };

    LumoObjectList() = default;
    LumoObjectList(const LumoObjectList&) = delete;
    LumoObjectList& operator=(const LumoObjectList&) = delete;
    ~LumoObjectList() { DeleteAll(); }

    /// Deletes the objects, first to last.
    void DeleteAll() {
        while (!IsEmpty()) delete GetFirst();
    }

    bool IsEmpty() const { return objects_.Items().empty(); }
    size_t GetCount() const { return objects_.Items().size(); }
    T* GetFirst() const { return IsEmpty() ? nullptr : objects_.Items().front(); }
    T* GetLast() const { return IsEmpty() ? nullptr : objects_.Items().back(); }

    auto begin() const { return objects_.Items().begin(); }
    auto end() const { return objects_.Items().end(); }

    /// Visits the objects in order. Unlike the body of a loop, `visit` may unlink or delete any of them. What joins
    /// during the last visit is left for the next time.
    template <class Visit>
    void ForEach(Visit visit) {
        typename LumoSafeList<T>::Walk walk(objects_);
        for (bool last = walk.AtEnd(); !last && !walk.AtEnd();) {
            T& object = *walk.Next();
            last = walk.AtEnd();
            visit(object);
        }
    }

    /// Stable, in n log n time, and without allocating.
    template <class Less>
    void Sort(Less less) {
        objects_.Sort(less);
    }

private:
    LumoSafeList<T> objects_;
};
