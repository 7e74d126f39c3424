#pragma once

#include <list>
#include <unordered_map>

/// Records in the order in which they were added, found by their key in constant time. They never move.
template <class Key, class Record>
class LumoKeyedList {
public:
    LumoKeyedList() = default;
    LumoKeyedList(const LumoKeyedList&) = delete;
    LumoKeyedList& operator=(const LumoKeyedList&) = delete;

    /// Appends a record made from a key that is not yet in the list.
    Record& Append(Key key) {
        const auto position = records_.emplace(records_.end(), key);
        positions_.emplace(key, position);
        return *position;
    }

    void Erase(Key key) { records_.erase(positions_.extract(key).mapped()); }

    Record* Find(Key key) const {
        const auto found = positions_.find(key);
        return found == positions_.end() ? nullptr : &*found->second;
    }

    auto begin() { return records_.begin(); }
    auto end() { return records_.end(); }
    auto begin() const { return records_.begin(); }
    auto end() const { return records_.end(); }
    size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }

private:
    std::list<Record> records_;
    std::unordered_map<Key, typename std::list<Record>::iterator> positions_;
};
