#pragma once

#include <map>
#include <optional>

#include "engine/core/LumoFourCC.h"
#include "engine/stream/LumoKeyedList.h"
#include "engine/stream/LumoStream.h"

class LumoDBObject;

/// Where a chunk lies in the raw stream. A chunk without bytes has offset 0.
struct LumoChunkRecord {
    explicit LumoChunkRecord(int32_t chunkId) : id(chunkId) {}

    uint32_t End() const { return offset + length; }

    const int32_t id;
    uint32_t offset = 0;
    uint32_t length = 0;
    LumoDBObject* object = nullptr;  ///< What a database has loaded from the chunk.
};

struct LumoTypeRecord {
    explicit LumoTypeRecord(uint32_t chunkType) : type(chunkType) {}

    const uint32_t type;
    LumoKeyedList<int32_t, LumoChunkRecord> chunks;
};

/// A data file: chunks of bytes, each named by a type and an ID, and behind them an index of the chunks and of the free
/// space between them. As a stream it is its current chunk, whose position is that of the raw stream; without a current
/// chunk, and for a read past the chunk's end, the stream operations throw StreamAccessFault.
///
/// Where a chunk is put decides the bytes of a file, so the rules of growth, placement and compaction are part of the
/// format. A container over a stream that is not writable never writes.
class LumoFormattedStream : public LumoStream {
public:
    using TypeList = LumoKeyedList<uint32_t, LumoTypeRecord>;

    /// The current chunk and the position in it.
    struct Cursor {
        uint32_t type;
        int32_t id;
        uint32_t position;
    };

    /// The raw stream is open and outlives the container; an empty one becomes a new file. Throws BadFormattedStream
    /// when it is no data file, NoStreamHeader when its index is damaged.
    explicit LumoFormattedStream(LumoStream& raw);
    /// Compacts a changed file and writes its index. A failure is logged; call Flush to hear of it.
    ~LumoFormattedStream() override;

    /// Writes the index, so that the file is complete. No chunk is current afterwards.
    void Flush();

    /// Makes a chunk current, at its start. A missing chunk is made, empty.
    void OpenChunk(uint32_t type, int32_t id);
    /// A missing chunk is ignored. No object may be loaded from it.
    void DeleteChunk(uint32_t type, int32_t id);
    /// Leaves the destination current. A missing source is CantFind.
    void CopyChunk(uint32_t sourceType, int32_t sourceId, uint32_t type, int32_t id);
    /// Writes `length` bytes of another stream over the start of a chunk; what the chunk holds behind them stays.
    void CopyChunkFrom(LumoStream& source, uint32_t length, uint32_t type, int32_t id);
    void CopyChunkTo(uint32_t type, int32_t id, LumoStream& destination);

    LumoTypeRecord* FindType(uint32_t type) const { return types_.Find(type); }
    static LumoChunkRecord* FindChunk(const LumoTypeRecord* type, int32_t id) {
        return type ? type->chunks.Find(id) : nullptr;
    }
    LumoChunkRecord* FindChunk(uint32_t type, int32_t id) const { return FindChunk(FindType(type), id); }
    /// Types and chunks stand in the order of the file, then in the order in which they were made.
    const TypeList& GetTypes() const { return types_; }

    int32_t NextUnusedID(uint32_t type, int32_t start) const;
    int32_t FirstUnusedID(uint32_t type) const { return NextUnusedID(type, 0); }

    void Read(void* buffer, size_t count) override;
    /// A write that passes the end grows the chunk by the whole count, wherever it starts.
    void Write(const void* buffer, size_t count) override;
    /// A target outside the chunk, on either side, is its end.
    void Seek(int64_t offset, LumoSeek mode) override;
    uint32_t GetPosition() const override;
    uint32_t GetSize() const override { return Current().length; }
    void SetSize(uint32_t size) override;
    bool IsWritable() const override { return raw_.IsWritable(); }

    /// For whoever must use another chunk in the middle of someone else's reading or writing.
    std::optional<Cursor> GetCursor() const;
    void SetCursor(const std::optional<Cursor>& cursor);

    /// Sorts the chunks by their places afresh. It counts as a change, so closing the file will compact it.
    void RebuildOffsetIndex();

    /// How long closing a changed file may spend on moving chunks down into free space; 0 for not at all.
    void SetCompactionBudget(uint32_t seconds) { compactionSeconds_ = seconds; }

    LumoStream& GetRawStream() const { return raw_; }

private:
    static constexpr uint32_t kHeaderSize = 8;

    using FreeList = std::map<uint32_t, uint32_t>;  // Offset to length.
    using FreeArea = FreeList::iterator;

    // The index.
    void Open();
    void SeekToIndex();
    void ReadIndex();
    void ReadChunkEntries(LumoStream& index, uint32_t dataEnd);
    void ReadFreeAreas(LumoStream& index, uint32_t dataEnd);
    void WriteHeader();
    void WriteIndex();
    LumoTypeRecord& AddType(uint32_t type);
    LumoChunkRecord& AddChunk(LumoTypeRecord& type, int32_t id);
    void RemoveType(const LumoTypeRecord& type);

    // The current chunk.
    LumoChunkRecord& Current() const;
    void RequireWritable() const;

    // Space in the raw stream.
    uint32_t DataEnd() const;
    bool IsLast(const LumoChunkRecord& chunk) const;
    bool OverlapsChunk(uint32_t offset, uint32_t length) const;
    void SetOffset(LumoChunkRecord& chunk, uint32_t offset);
    void GrowChunk(LumoChunkRecord& chunk, uint32_t length);
    void ShrinkChunk(LumoChunkRecord& chunk, uint32_t length);
    void PlaceChunk(LumoChunkRecord& chunk);
    void MoveChunk(LumoChunkRecord& chunk, uint32_t offset);
    void MoveData(uint32_t from, uint32_t to, uint32_t length);
    void TakeFreeArea(LumoChunkRecord& chunk, FreeArea area, uint32_t length);
    void UseStartOf(FreeArea area, uint32_t length);
    void AddFreeArea(uint32_t offset, uint32_t length);
    void MergeFreeArea(FreeArea area);
    FreeArea FreeAreaAt(uint32_t offset) { return freeList_.find(offset); }
    FreeArea FindLargestFreeArea(uint32_t length);
    FreeArea FindLowestFreeArea(uint32_t below, uint32_t length);
    void Compact();

    LumoStream& raw_;
    TypeList types_;
    std::map<uint32_t, LumoChunkRecord*> offsetIndex_;  // The chunks that have a place.
    FreeList freeList_;                                 // No two areas touch, and all lie below the last chunk.
    LumoChunkRecord* current_ = nullptr;
    uint32_t currentType_ = kLumoNullCode;
    uint32_t compactionSeconds_ = 4;
    bool changed_ = false;
};
