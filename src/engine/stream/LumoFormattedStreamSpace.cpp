// The placement of chunks, the free list and compaction.

#include <algorithm>
#include <array>

#include "engine/core/LumoError.h"
#include "engine/stream/LumoFormattedStream.h"
#include "platform/system/Clock.h"

// The index is sorted by offset, so its last entry is the chunk that ends the data. Chunks without
// a place are not in it.
uint32_t LumoFormattedStream::DataEnd() const {
    return offsetIndex_.empty() ? kHeaderSize : offsetIndex_.rbegin()->second->End();
}

bool LumoFormattedStream::IsLast(const LumoChunkRecord& chunk) const {
    return !offsetIndex_.empty() && offsetIndex_.rbegin()->second == &chunk;
}

// Only the last chunk that starts before the end of the range has to be tested, because chunks do
// not overlap one another. With 50 bytes at 100 and another chunk at 200, a range of 20 at 140
// finds the chunk at 100, which ends at 150, and overlaps it.
bool LumoFormattedStream::OverlapsChunk(uint32_t offset, uint32_t length) const {
    const auto behind = offsetIndex_.lower_bound(offset + length);
    return behind != offsetIndex_.begin() && std::prev(behind)->second->End() > offset;
}

// Offset 0 stands for a chunk without a place; it is never entered in the index.
void LumoFormattedStream::SetOffset(LumoChunkRecord& chunk, uint32_t offset) {
    offsetIndex_.erase(chunk.offset);
    chunk.offset = offset;
    if (offset != 0) offsetIndex_.emplace(offset, &chunk);
}

void LumoFormattedStream::RebuildOffsetIndex() {
    offsetIndex_.clear();
    for (LumoTypeRecord& type : types_)
        for (LumoChunkRecord& chunk : type.chunks) SetOffset(chunk, chunk.offset);
    changed_ = true;
}

// Tries the free area right behind the chunk first, then growth in place at the end of the data,
// then the largest free area, and last a move to the end. A chunk of 50 at 100 that grows to 80
// takes 30 from a free area of 40 at 150, which leaves 10 at 180.
void LumoFormattedStream::GrowChunk(LumoChunkRecord& chunk, uint32_t length) {
    if (length > UINT32_MAX - DataEnd()) throw LumoError(LumoErrorCode::OutOfRange);
    const uint32_t growth = length - chunk.length;
    if (const auto behind = FreeAreaAt(chunk.End()); behind != freeList_.end() && behind->second >= growth) {
        UseStartOf(behind, growth);
    } else if (!IsLast(chunk)) {
        if (const auto area = FindLargestFreeArea(length); area != freeList_.end())
            TakeFreeArea(chunk, area, length);
        else
            PlaceChunk(chunk);
    }
    // Set last, because the moves above copy and free the old length.
    chunk.length = length;
}

void LumoFormattedStream::ShrinkChunk(LumoChunkRecord& chunk, uint32_t length) {
    const uint32_t tailOffset = chunk.offset + length;
    const uint32_t tailLength = chunk.length - length;
    // The chunk must be shorter before the tail is freed: AddFreeArea drops what lies behind
    // DataEnd, which depends on this length.
    chunk.length = length;
    if (length == 0) SetOffset(chunk, 0);
    AddFreeArea(tailOffset, tailLength);
}

void LumoFormattedStream::PlaceChunk(LumoChunkRecord& chunk) {
    const uint32_t oldOffset = chunk.offset;
    MoveChunk(chunk, DataEnd());
    AddFreeArea(oldOffset, chunk.length);
}

void LumoFormattedStream::TakeFreeArea(LumoChunkRecord& chunk, FreeArea area, uint32_t length) {
    const uint32_t oldOffset = chunk.offset;
    MoveChunk(chunk, area->first);
    // Has to come before the old place is freed, because merging could erase this area or change
    // its length. `length` is the new size, while `chunk.length` is still the old one.
    UseStartOf(area, length);
    AddFreeArea(oldOffset, chunk.length);
}

void LumoFormattedStream::MoveChunk(LumoChunkRecord& chunk, uint32_t offset) {
    // The bytes go first: if that fails, the index still tells the truth.
    MoveData(chunk.offset, offset, chunk.length);
    SetOffset(chunk, offset);
}

void LumoFormattedStream::MoveData(uint32_t from, uint32_t to, uint32_t length) {
    std::array<uint8_t, 16384> buffer;
    for (uint32_t done = 0; done < length;) {
        const size_t count = std::min<size_t>(buffer.size(), length - done);
        raw_.Seek(from + done, LumoSeek::Start);
        raw_.ReadExactly(buffer.data(), count);
        raw_.Seek(to + done, LumoSeek::Start);
        raw_.Write(buffer.data(), count);
        done += count;
    }
}

void LumoFormattedStream::UseStartOf(FreeArea area, uint32_t length) {
    // Copied out before the entry is erased. The start is the key, so the rest needs a new entry:
    // taking 30 from 100 at 300 leaves 70 at 330.
    const auto [offset, available] = *area;
    freeList_.erase(area);
    if (available > length) freeList_.emplace(offset + length, available - length);
}

void LumoFormattedStream::AddFreeArea(uint32_t offset, uint32_t length) {
    if (length != 0) MergeFreeArea(freeList_.emplace(offset, length).first);
    // Space behind the last chunk is not free: it is gone.
    freeList_.erase(freeList_.lower_bound(DataEnd()), freeList_.end());
}

void LumoFormattedStream::MergeFreeArea(FreeArea area) {
    const auto absorbNext = [this](FreeArea first) {
        const auto next = FreeAreaAt(first->first + first->second);
        if (next == freeList_.end()) return;
        first->second += next->second;
        freeList_.erase(next);
    };
    // The area behind is absorbed first, while `area` still exists; the second step may erase it.
    // With 20 free at 100 and 10 at 150, adding 30 at 120 gives 40 at 120, then 60 at 100.
    absorbNext(area);
    if (area != freeList_.begin()) absorbNext(std::prev(area));
}

LumoFormattedStream::FreeArea LumoFormattedStream::FindLargestFreeArea(uint32_t length) {
    const auto largest = std::ranges::max_element(freeList_, {}, &FreeList::value_type::second);
    return largest != freeList_.end() && largest->second >= length ? largest : freeList_.end();
}

// Looks only at areas that start before `below`, so compaction can move a chunk only towards the
// start. `limit` may be a real area, hence the change to end() when nothing fits.
LumoFormattedStream::FreeArea LumoFormattedStream::FindLowestFreeArea(uint32_t below, uint32_t length) {
    const auto limit = freeList_.lower_bound(below);
    const auto lowest = std::find_if(freeList_.begin(), limit, [&](const auto& area) { return area.second >= length; });
    return lowest == limit ? freeList_.end() : lowest;
}

void LumoFormattedStream::Compact() {
    const uint32_t start = platform::Ticks();
    const uint64_t budget = uint64_t{compactionSeconds_} * 1000;
    // Every move starts again from the top, so that the top empties first and the file shrinks.
    auto entry = offsetIndex_.rbegin();
    // The time is tested between moves, so one long move can overrun the budget. A budget of zero
    // moves nothing.
    while (entry != offsetIndex_.rend() && !freeList_.empty() && platform::TicksSince(start) < budget) {
        LumoChunkRecord& chunk = *entry->second;
        if (const auto area = FindLowestFreeArea(chunk.offset, chunk.length); area != freeList_.end()) {
            TakeFreeArea(chunk, area, chunk.length);
            // The move has erased this chunk's entry from the index, so the old iterator must not
            // be used again.
            entry = offsetIndex_.rbegin();
        } else {
            ++entry;
        }
    }
}
