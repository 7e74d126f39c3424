// The header and the index, and the lookup of chunks.

#include "engine/stream/LumoFormattedStream.h"

#include <cassert>

#include "engine/core/LumoError.h"
#include "engine/core/LumoLog.h"
#include "engine/core/LumoScope.h"
#include "engine/stream/LumoMemoryStream.h"

namespace {

constexpr uint32_t kMagic = LumoFourCC("0MFS");
// The file begins with 8 bytes: the magic at 0, and at 4 the offset of the index.
constexpr uint32_t kIndexOffsetField = 4;

// The index is a chunk too, and lists itself. In memory it exists only while it is being written.
constexpr uint32_t kIndexType = LumoFourCC("0HDR");
constexpr int32_t kIndexId = LumoFourCC("0HID");

// The index is a count of types, then for each type its code and chunk count followed by ID,
// offset and length of each chunk; last come a count of free areas and the offset and length of
// each.
constexpr uint32_t kCountSize = 4;
constexpr uint32_t kTypeEntrySize = 8;
constexpr uint32_t kChunkEntrySize = 12;
constexpr uint32_t kFreeEntrySize = 8;

// The default argument is evaluated at the call, so the error carries the line of the check that
// failed.
void CheckIndex(bool sound, int32_t line = __builtin_LINE()) {
    if (!sound) throw LumoError(LumoErrorCode::NoStreamHeader, 0, __FILE__, line);
}

uint32_t ReadWord(LumoStream& index) {
    CheckIndex(index.GetRemaining() >= sizeof(uint32_t));
    return index.ReadULong();
}

}  // namespace

LumoFormattedStream::LumoFormattedStream(LumoStream& raw) : raw_(raw) { Open(); }

// Compact goes first because it moves chunks, and the index must hold the offsets where they end
// up.
LumoFormattedStream::~LumoFormattedStream() {
    if (!changed_ || !raw_.IsWritable()) return;
    current_ = nullptr;
    // A failed move leaves its chunk where it was, so the index is still worth writing.
    for (const auto step : {&LumoFormattedStream::Compact, &LumoFormattedStream::WriteHeader}) {
        try {
            (this->*step)();
        } catch (const std::exception& error) {
            LumoLog("Error: could not write a data file while closing it: %s\n", error.what());
        }
    }
}

// Unlike closing, this does not compact, and errors reach the caller. The changed mark is cleared
// last: WriteHeader itself sets it, and after a failure it must stay for the destructor to try
// again.
void LumoFormattedStream::Flush() {
    current_ = nullptr;
    if (!raw_.IsWritable()) return;
    WriteHeader();
    changed_ = false;
}

void LumoFormattedStream::Open() {
    const uint32_t size = raw_.GetSize();
    raw_.Seek(0, LumoSeek::Start);
    if (size == 0 && raw_.IsWritable()) {
        // Offset 0 stands for no index yet, which SeekToIndex would refuse. The changed mark makes
        // closing write a real one.
        raw_.WriteULong(kMagic).WriteULong(0);
        changed_ = true;
        return;
    }
    if (size < kHeaderSize || raw_.ReadULong() != kMagic) throw LumoError(LumoErrorCode::BadFormattedStream);
    ReadIndex();
}

void LumoFormattedStream::SeekToIndex() {
    raw_.Seek(kIndexOffsetField, LumoSeek::Start);
    const uint32_t offset = raw_.ReadULong();
    CheckIndex(offset >= kHeaderSize && offset < raw_.GetSize());
    raw_.Seek(offset, LumoSeek::Start);
}

void LumoFormattedStream::ReadIndex() {
    SeekToIndex();
    // The index begins where the data ends, so no chunk or free area may reach past this offset.
    const uint32_t dataEnd = raw_.GetPosition();
    LumoMemoryStream index(raw_.ReadBytes(raw_.GetRemaining()));
    ReadChunkEntries(index, dataEnd);
    ReadFreeAreas(index, dataEnd);
    DeleteChunk(kIndexType, kIndexId);
    // Building the records set the mark, though nothing differs from the file.
    changed_ = false;
}

// The counts are not checked in advance: one that is too large runs into the end of the index,
// where ReadWord throws.
void LumoFormattedStream::ReadChunkEntries(LumoStream& index, uint32_t dataEnd) {
    for (uint32_t types = ReadWord(index); types > 0; --types) {
        const uint32_t code = ReadWord(index);
        CheckIndex(!FindType(code));
        LumoTypeRecord& type = AddType(code);
        for (uint32_t chunks = ReadWord(index); chunks > 0; --chunks) {
            const auto id = static_cast<int32_t>(ReadWord(index));
            const uint32_t offset = ReadWord(index);
            const uint32_t length = ReadWord(index);
            CheckIndex(!FindChunk(&type, id));
            LumoChunkRecord& chunk = AddChunk(type, id);
            // An empty chunk keeps its record but gets no place. The index's own entry would fail
            // the next check, since it starts at the end of the data.
            if (length == 0 || (code == kIndexType && id == kIndexId)) continue;
            // The sum is made in 64 bits: offset 0xFFFFFFF0 with length 0x20 would wrap to 0x10
            // and pass.
            CheckIndex(offset >= kHeaderSize && uint64_t{offset} + length <= dataEnd && !OverlapsChunk(offset, length));
            SetOffset(chunk, offset);
            chunk.length = length;
        }
    }
}

void LumoFormattedStream::ReadFreeAreas(LumoStream& index, uint32_t dataEnd) {
    // Areas must come in rising order without overlap. After one at 8 with length 24, the next may
    // start at 32 but not at 30.
    uint32_t previousEnd = kHeaderSize;
    for (uint32_t areas = ReadWord(index); areas > 0; --areas) {
        const uint32_t offset = ReadWord(index);
        const uint32_t length = ReadWord(index);
        if (length == 0) continue;
        CheckIndex(offset >= previousEnd && uint64_t{offset} + length <= dataEnd && !OverlapsChunk(offset, length));
        previousEnd = offset + length;
        AddFreeArea(offset, length);
    }
}

void LumoFormattedStream::WriteHeader() {
    DeleteChunk(kIndexType, kIndexId);
    OpenChunk(kIndexType, kIndexId);
    // Runs on leaving, also by an exception, so the index does not stay among the chunks. It also
    // clears the current chunk, whose offset is still needed below.
    const LumoScopeExit forget([this] { DeleteChunk(kIndexType, kIndexId); });
    PlaceChunk(*current_);
    WriteIndex();
    // The header is pointed at the new index only after the index has been written.
    raw_.Seek(kIndexOffsetField, LumoSeek::Start);
    raw_.WriteULong(current_->offset);
}

void LumoFormattedStream::WriteIndex() {
    // The size comes first, because the index holds its own.
    size_t size = 2 * kCountSize + freeList_.size() * kFreeEntrySize;
    // With one data chunk, the index's own type and chunk, and no free areas, this gives 8 + 2 *
    // (8 + 12) = 48 bytes.
    for (const LumoTypeRecord& type : types_) size += kTypeEntrySize + type.chunks.size() * kChunkEntrySize;
    LumoFormattedStream::SetSize(size);

    // The order of the fields must match what ReadChunkEntries and ReadFreeAreas expect.
    LumoMemoryStream index;
    index.WriteULong(types_.size());
    for (const LumoTypeRecord& type : types_) {
        index.WriteULong(type.type).WriteULong(type.chunks.size());
        for (const LumoChunkRecord& chunk : type.chunks)
            index.WriteLong(chunk.id).WriteULong(chunk.offset).WriteULong(chunk.length);
    }
    index.WriteULong(freeList_.size());
    for (const auto& [offset, length] : freeList_) index.WriteULong(offset).WriteULong(length);
    raw_.WriteBytes(index.GetBytes());
}

LumoTypeRecord& LumoFormattedStream::AddType(uint32_t type) {
    changed_ = true;
    return types_.Append(type);
}

LumoChunkRecord& LumoFormattedStream::AddChunk(LumoTypeRecord& type, int32_t id) {
    changed_ = true;
    return type.chunks.Append(id);
}

void LumoFormattedStream::RemoveType(const LumoTypeRecord& type) { types_.Erase(type.type); }

void LumoFormattedStream::OpenChunk(uint32_t type, int32_t id) {
    LumoTypeRecord* typeRecord = FindType(type);
    if (!typeRecord) typeRecord = &AddType(type);
    current_ = FindChunk(typeRecord, id);
    if (!current_) current_ = &AddChunk(*typeRecord, id);
    currentType_ = type;
    // A chunk without bytes has no place to seek to, so the raw position stays as it was.
    if (current_->length != 0) raw_.Seek(current_->offset, LumoSeek::Start);
}

void LumoFormattedStream::DeleteChunk(uint32_t type, int32_t id) {
    LumoTypeRecord* typeRecord = FindType(type);
    LumoChunkRecord* chunk = FindChunk(typeRecord, id);
    if (!chunk) return;
    assert(!chunk->object);
    // The record is about to be erased, and the current chunk must not point to it afterwards.
    if (chunk == current_) current_ = nullptr;
    ShrinkChunk(*chunk, 0);
    typeRecord->chunks.Erase(id);
    // A type goes with its last chunk; OpenChunk makes it again when needed.
    if (typeRecord->chunks.empty()) RemoveType(*typeRecord);
    changed_ = true;
}

// With IDs 0, 1 and 3 in use, a search from 0 answers 2. A type that does not exist answers the
// start itself. The test for INT32_MAX comes before the increment, which would overflow.
int32_t LumoFormattedStream::NextUnusedID(uint32_t type, int32_t start) const {
    const LumoTypeRecord* typeRecord = FindType(type);
    for (int32_t id = start;; ++id) {
        if (!FindChunk(typeRecord, id)) return id;
        if (id == INT32_MAX) throw LumoError(LumoErrorCode::OutOfRange);
    }
}
