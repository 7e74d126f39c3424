#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/core/LumoScope.h"

/// An ordered list that owns whatever is still in it when it dies. An object joins through an `Entry` of its own, and
/// so leaves in constant time, at the latest when it is destroyed. An object that someone else owns may therefore be
/// linked too, as long as it is unlinked or destroyed before the list.
///
/// Every frame walks these lists, so they are arrays: along a chain, each step would wait for the memory of the last.
/// An object that leaves leaves a hole, and holes are closed later, all at once.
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
            if (list.holeCount_ > list.GetCount() && !list.walking_) list.CloseHoles();
            list.slots_.push_back({&object, this});
            list_ = &list;
            index_ = list.slots_.size() - 1;
        }

        void Unlink() {
            if (!list_) return;
            list_->slots_[index_] = {};
            ++list_->holeCount_;
            list_ = nullptr;
        }

        /// The neighbours of a linked entry; none at the ends.
        T* GetPrevious() const { return list_->ObjectAt(list_->FindBefore(index_)); }
        T* GetNext() const { return list_->ObjectAt(list_->FindFrom(index_ + 1)); }

    private:
        friend LumoObjectList;

        LumoObjectList* list_ = nullptr;
        size_t index_ = 0;
    };

    /// For loops that leave the list alone.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = T*;
        using pointer = T* const*;
        using reference = T* const&;

        Iterator() = default;
        Iterator(const LumoObjectList& list, size_t index) : list_(&list), index_(index) {}

        reference operator*() const { return list_->slots_[index_].object; }
        Iterator& operator++() { return *this = {*list_, list_->FindFrom(index_ + 1)}; }
        Iterator operator++(int) { return std::exchange(*this, ++Iterator(*this)); }
        bool operator==(const Iterator&) const = default;

    private:
        const LumoObjectList* list_ = nullptr;
        size_t index_ = kNowhere;
    };

    LumoObjectList() = default;
    LumoObjectList(const LumoObjectList&) = delete;
    LumoObjectList& operator=(const LumoObjectList&) = delete;
    ~LumoObjectList() { DeleteAll(); }

    /// Deletes the objects, first to last.
    void DeleteAll() {
        while (!IsEmpty()) ForEach([](T& object) { delete &object; });
    }

    bool IsEmpty() const { return GetCount() == 0; }
    size_t GetCount() const { return slots_.size() - holeCount_; }
    T* GetFirst() const { return ObjectAt(FindFrom(0)); }
    T* GetLast() const { return ObjectAt(FindBefore(slots_.size())); }

    Iterator begin() const { return {*this, FindFrom(0)}; }
    Iterator end() const { return {*this, kNowhere}; }

    /// Visits the objects in order. Unlike the body of a loop, `visit` may link, unlink or delete any of them. What
    /// joins during the last visit is left for the next time.
    template <class Visit>
    void ForEach(Visit visit) {
        if (holeCount_ > 0 && !walking_) CloseHoles();
        const LumoScopedValue walk(walking_, true);
        for (size_t index = FindFrom(0); index != kNowhere; index = FindFrom(index)) {
            T& object = *slots_[index].object;
            index = FindFrom(index + 1);
            visit(object);
        }
    }

    /// Stable, in n log n time, and without allocating.
    template <class Less>
    void Sort(Less less) {
        CloseHoles();
        std::sort(slots_.begin(), slots_.end(), [&](const Slot& a, const Slot& b) {
            return less(a.object, b.object) || (!less(b.object, a.object) && a.entry->index_ < b.entry->index_);
        });
        Renumber();
    }

private:
    /// All null in a hole.
    struct Slot {
        T* object = nullptr;
        Entry* entry = nullptr;
    };

    static constexpr size_t kNowhere = SIZE_MAX;

    T* ObjectAt(size_t index) const { return index == kNowhere ? nullptr : slots_[index].object; }

    size_t FindFrom(size_t index) const {
        for (; index < slots_.size(); ++index)
            if (slots_[index].object) return index;
        return kNowhere;
    }

    size_t FindBefore(size_t index) const {
        while (index > 0)
            if (slots_[--index].object) return index;
        return kNowhere;
    }

    void CloseHoles() {
        std::erase_if(slots_, [](const Slot& slot) { return !slot.object; });
        holeCount_ = 0;
        Renumber();
    }

    void Renumber() {
        for (size_t index = 0; index < slots_.size(); ++index) slots_[index].entry->index_ = index;
    }

    std::vector<Slot> slots_;
    size_t holeCount_ = 0;
    bool walking_ = false;  ///< `ForEach` is under way, and counts on the objects' places.
};
