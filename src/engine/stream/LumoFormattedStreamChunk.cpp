// The current chunk as a stream, and the copying of chunks.

#include <algorithm>
#include <array>

#include "engine/core/LumoError.h"
#include "engine/stream/LumoFormattedStream.h"

namespace {

/// Calls `copy(position, block)` for each block of a length. The destination grows block by block, so the size of a
/// block decides where it ends up.
template <class Copy>
void InBlocks(uint32_t length, Copy copy) {
    // The last block is cut to what is left: 5000 bytes go as 2048, 2048 and 904.
    std::array<uint8_t, 2048> buffer{};
    for (uint32_t position = 0; position < length;) {
        const auto block = std::span(buffer).first(std::min<size_t>(buffer.size(), length - position));
        copy(position, block);
        position += block.size();
    }
}

void CopyBetween(LumoStream& source, LumoStream& destination, uint32_t length) {
    InBlocks(length, [&](uint32_t, std::span<uint8_t> block) {
        source.ReadExactly(block.data(), block.size());
        destination.WriteBytes(block);
    });
}

}  // namespace

LumoChunkRecord& LumoFormattedStream::Current() const {
    if (!current_) throw LumoError(LumoErrorCode::StreamAccessFault);
    return *current_;
}

void LumoFormattedStream::RequireWritable() const {
    if (!raw_.IsWritable()) LumoCheck(std::make_error_code(std::errc::permission_denied));
}

// An empty chunk has offset 0 and no place in the raw stream, so the raw position says nothing
// about it and the answer is 0. If the raw stream stands before the chunk, the unsigned difference
// wraps to a huge number: offset 100 and raw position 90 give 4294967286. Write relies on this to
// catch both sides with one comparison.
uint32_t LumoFormattedStream::GetPosition() const {
    const LumoChunkRecord& chunk = Current();
    return chunk.length == 0 ? 0 : raw_.GetPosition() - chunk.offset;
}

void LumoFormattedStream::Read(void* buffer, size_t count) {
    if (count > GetRemaining()) throw LumoError(LumoErrorCode::StreamAccessFault);
    raw_.Read(buffer, count);
}

void LumoFormattedStream::Write(const void* buffer, size_t count) {
    const uint32_t length = GetSize();
    RequireWritable();
    // Someone else has moved the raw stream: the bytes would land in another chunk.
    if (GetPosition() > length) throw LumoError(LumoErrorCode::StreamAccessFault);
    if (count > GetRemaining()) {
        // Tested before the sum is narrowed to 32 bits, where it could wrap to a small size.
        if (count > UINT32_MAX - length) throw LumoError(LumoErrorCode::OutOfRange);
        SetSize(length + count);
    }
    // SetSize may have moved the chunk, but it puts the raw stream back at the same place within
    // it, so the bytes still go where the caller stood.
    raw_.Write(buffer, count);
}

void LumoFormattedStream::Seek(int64_t offset, LumoSeek mode) {
    const LumoChunkRecord& chunk = Current();
    int64_t target = GetPosition();
    if (mode == LumoSeek::Start) target = offset;
    if (mode == LumoSeek::End) target = chunk.length - offset;
    if (mode == LumoSeek::Current) target += offset;
    // A target on either side of the chunk lands at its end: with 100 bytes, Start with -1 gives
    // 100, and so does Start with 150.
    if (target < 0 || target > chunk.length) target = chunk.length;
    raw_.Seek(chunk.offset + target, LumoSeek::Start);
}

void LumoFormattedStream::SetSize(uint32_t size) {
    LumoChunkRecord& chunk = Current();
    if (size == chunk.length) return;
    RequireWritable();
    // Taken before the chunk changes, because moving its data also moves the raw position, and cut
    // to the new size when the chunk shrinks.
    const uint32_t position = std::min(LumoFormattedStream::GetPosition(), size);
    changed_ = true;
    if (size < chunk.length)
        ShrinkChunk(chunk, size);
    else
        GrowChunk(chunk, size);
    if (size == 0) return;
    // This also cuts off an index that was written before.
    if (IsLast(chunk)) raw_.SetSize(chunk.End());
    raw_.Seek(chunk.offset + position, LumoSeek::Start);
}

std::optional<LumoFormattedStream::Cursor> LumoFormattedStream::GetCursor() const {
    if (!current_) return std::nullopt;
    return Cursor{currentType_, current_->id, GetPosition()};
}

// The chunk is looked up first, since OpenChunk would make a missing one. A cursor that is empty
// or names a missing chunk leaves no chunk current.
void LumoFormattedStream::SetCursor(const std::optional<Cursor>& cursor) {
    current_ = nullptr;
    if (!cursor || !FindChunk(cursor->type, cursor->id)) return;
    OpenChunk(cursor->type, cursor->id);
    Seek(cursor->position, LumoSeek::Start);
}

void LumoFormattedStream::CopyChunk(uint32_t sourceType, int32_t sourceId, uint32_t type, int32_t id) {
    // A missing source is made, as any chunk that is opened, and copies as an empty one.
    OpenChunk(sourceType, sourceId);
    // Read now, because the next OpenChunk replaces the current chunk.
    const uint32_t length = current_->length;
    OpenChunk(type, id);
    SetSize(length);
    InBlocks(length, [&](uint32_t position, std::span<uint8_t> block) {
        // Source and destination share one raw position, so each block goes back to its own place
        // on both sides. Finding them by type and id also holds when a chunk has moved.
        SetCursor(Cursor{sourceType, sourceId, position});
        Read(block.data(), block.size());
        SetCursor(Cursor{type, id, position});
        WriteBytes(block);
    });
}

void LumoFormattedStream::CopyChunkFrom(LumoStream& source, uint32_t length, uint32_t type, int32_t id) {
    // Opening the chunk would change the source too: both sides would share one current chunk and
    // one position.
    if (&source == this) throw LumoError(LumoErrorCode::CantBuild);
    OpenChunk(type, id);
    CopyBetween(source, *this, length);
}

void LumoFormattedStream::CopyChunkTo(uint32_t type, int32_t id, LumoStream& destination) {
    if (&destination == this) throw LumoError(LumoErrorCode::CantBuild);
    OpenChunk(type, id);
    CopyBetween(*this, destination, GetSize());
}
