/*
 * Loads a data file's name table, brings it in line with the chunks the file really has, and
 * writes it back on destruction. Construction runs Read and then Reconcile, which leaves the first
 * entry of each type sorted by ID and complete; FindItem's binary search, and with it ApplyNames,
 * depends on that order. Read, Reconcile and Write work through the same container, which must
 * outlive the table because the destructor still uses it.
 */
#include "framework/data/QxNameTable.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/LumoLog.h"
#include "engine/stream/LumoFormattedStream.h"
#include "engine/stream/LumoMemoryStream.h"

namespace {

using Item = QxNameTable::Item;

constexpr const char* kUntitled = "Untitled";

/// The first item with that ID, among items in the order of their IDs.
Item* FindItem(std::span<Item> items, int32_t id) {
    const auto found = std::ranges::lower_bound(items, id, {}, &Item::id);
    return found != items.end() && found->id == id ? &*found : nullptr;
}

void SortById(std::vector<Item>& items) {
    if (!std::ranges::is_sorted(items, {}, &Item::id)) std::ranges::stable_sort(items, {}, &Item::id);
}

void NameRemainingChunks(const LumoTypeRecord& type, std::vector<Item>& items) {
    SortById(items);
    // Only the sorted part is searched, since new items land behind it. With IDs 1 and 5 stored
    // and chunks 1, 3 and 5 present, the search covers two items and 3 is appended.
    const size_t named = items.size();
    for (const LumoChunkRecord& chunk : type.chunks)
        if (!FindItem(std::span(items).first(named), chunk.id)) items.push_back({chunk.id, kUntitled});
    SortById(items);
}

}  // namespace

QxNameTable::QxNameTable(LumoFormattedStream& container) : container_(container) {
    Read();
    Reconcile();
}

QxNameTable::~QxNameTable() {
    try {
        Write();
    } catch (const std::exception& error) {
        LumoLog("Error: could not write the name table of a data file: %s\n", error.what());
    }
}

void QxNameTable::Read() {
    constexpr uint64_t kShortestItem = sizeof(int32_t) + 1;
    container_.OpenChunk(kChunkType, kChunkId);
    if (container_.GetSize() == 0) return;

    LumoMemoryStream table(container_.ReadBytes(container_.GetSize()));
    for (uint32_t types = table.ReadULong(); types > 0; --types) {
        Entry& entry = entries_.emplace_back();
        entry.type = table.ReadULong();
        entry.flags = table.ReadUShort();
        const uint32_t count = table.ReadULong();
        // Asks for the least the items can take before resize allocates for them: 1000 items need
        // 5000 bytes, four for each ID and one for an empty string.
        table.Require(count * kShortestItem);
        entry.items.resize(count);
        for (Item& item : entry.items) {
            item.id = table.ReadLong();
            item.name = table.ReadPString().str();
        }
    }
}

void QxNameTable::Write() {
    if (readOnly_ || !container_.IsWritable()) return;
    // Built in memory first, so that the chunk's size is known before its bytes are written.
    LumoMemoryStream table;
    table.WriteULong(entries_.size());
    for (const Entry& entry : entries_) {
        table.WriteULong(entry.type).WriteUShort(entry.flags).WriteULong(entry.items.size());
        for (const Item& item : entry.items) table.WriteLong(item.id).WritePString(item.name);
    }
    container_.OpenChunk(kChunkType, kChunkId);
    container_.SetSize(table.GetSize());
    container_.WriteBytes(table.GetBytes());
}

void QxNameTable::Reconcile() {
    DropMissingChunks();

    std::unordered_map<uint32_t, size_t> firstEntries;
    // Indices, not pointers, because push_back below may move the entries. Where a type is listed
    // twice, try_emplace keeps its first entry, the one FindEntry finds too.
    for (size_t i = 0; i < entries_.size(); ++i) firstEntries.try_emplace(entries_[i].type, i);

    chunkCount_ = 0;
    for (const LumoTypeRecord& type : container_.GetTypes()) {
        const auto [first, isNew] = firstEntries.try_emplace(type.type, entries_.size());
        if (isNew) entries_.push_back({.type = type.type});
        NameRemainingChunks(type, entries_[first->second].items);
        chunkCount_ += type.chunks.size();
    }
}

void QxNameTable::DropMissingChunks() {
    // Entries of missing types go first, so FindType finds a type for each one left in the loop
    // below.
    std::erase_if(entries_, [&](const Entry& entry) { return !container_.FindType(entry.type); });
    for (Entry& entry : entries_) {
        const LumoTypeRecord* type = container_.FindType(entry.type);
        std::erase_if(entry.items, [&](const Item& item) { return !LumoFormattedStream::FindChunk(type, item.id); });
    }
}

void QxNameTable::ApplyNames(std::span<const Naming> namings) {
    for (const Naming& naming : namings) {
        Entry* entry = FindEntry(naming.type);
        // The IDs are equal, so overwriting the whole item, tag included, keeps the order.
        if (Item* item = entry ? FindItem(entry->items, naming.item.id) : nullptr) *item = naming.item;
    }
}

QxNameTable::Entry* QxNameTable::FindEntry(uint32_t type) {
    const auto found = std::ranges::find(entries_, type, &Entry::type);
    return found == entries_.end() ? nullptr : &*found;
}
