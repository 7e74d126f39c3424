#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/LumoFourCC.h"

class LumoFormattedStream;

/// The names of a data file's chunks, stored in a chunk of that same file:
///
///     u32 type count, and for each type: u32 type, u16 flags, u32 name count
///     and for each of its names: i32 ID, counted string
class QxNameTable {
public:
    static constexpr uint32_t kChunkType = LumoFourCC("mCTy");
    static constexpr int32_t kChunkId = -1111;

    struct Item {
        int32_t id = 0;
        std::string name{};
        uint16_t tag = 0;  ///< For whoever edits the table; it is not stored.
    };

    struct Entry {
        uint32_t type = 0;
        uint16_t flags = 0;  ///< Carried from reading to writing, and never looked at.
        std::vector<Item> items{};
    };

    struct Naming {
        uint32_t type = 0;
        Item item{};
    };

    /// Reads the container's table, of which an empty or missing one names nothing, and reconciles it.
    explicit QxNameTable(LumoFormattedStream& container);
    QxNameTable(const QxNameTable&) = delete;
    QxNameTable& operator=(const QxNameTable&) = delete;

    /// Writes the table back. A failure is logged; call `Write` to hear of it.
    ~QxNameTable();

    /// Drops the names of chunks that are gone, calls every chunk without a name "Untitled", and sorts each type's
    /// names by ID.
    void Reconcile();

    /// Renames chunks that the table lists, and skips any others.
    void ApplyNames(std::span<const Naming> namings);

    /// Does nothing once the table is read-only, or when its container is.
    void Write();
    void SetReadOnly() { readOnly_ = true; }

    const std::vector<Entry>& GetEntries() const { return entries_; }

    /// How many chunks the container had when the table was last reconciled.
    size_t GetChunkCount() const { return chunkCount_; }

private:
    void Read();
    void DropMissingChunks();
    Entry* FindEntry(uint32_t type);

    LumoFormattedStream& container_;
    std::vector<Entry> entries_;  ///< The items of a type's first entry are in the order of their IDs.
    size_t chunkCount_ = 0;
    bool readOnly_ = false;
};
