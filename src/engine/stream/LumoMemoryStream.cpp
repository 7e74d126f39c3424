/*
 * Keeps a block of bytes and one position that reading and writing move on. The position stays
 * between 0 and the size of the block: Write resizes before it moves on, Seek clamps and SetSize
 * pulls it back. The subtraction in Read therefore cannot wrap.
 */
#include "engine/stream/LumoMemoryStream.h"

#include <algorithm>

#include "engine/core/LumoError.h"

LumoMemoryStream::LumoMemoryStream(std::span<const uint8_t> bytes) {
    LumoMemoryStream::Write(bytes.data(), bytes.size());
    position_ = 0;
}

void LumoMemoryStream::Read(void* buffer, size_t count) {
    count = std::min<size_t>(count, memory_.GetSize() - position_);
    LumoMoveBytes(memory_.GetBytes().data() + position_, buffer, count);
    position_ += count;
}

void LumoMemoryStream::ReadExactly(void* buffer, size_t count) {
    Require(count);
    Read(buffer, count);
}

void LumoMemoryStream::Write(const void* buffer, size_t count) {
    // Tested first, because the new end has to fit into 32 bits.
    if (count > UINT32_MAX - position_) throw LumoError(LumoErrorCode::OutOfMemory);
    const auto end = static_cast<uint32_t>(position_ + count);
    if (end > memory_.GetSize()) memory_.Resize(end);
    LumoMoveBytes(buffer, memory_.GetBytes().data() + position_, count);
    position_ = end;
}

void LumoMemoryStream::Seek(int64_t offset, LumoSeek mode) {
    // Counts back: in a stream of 100 bytes, 10 leads to 90.
    if (mode == LumoSeek::End) offset = GetSize() - offset;
    if (mode == LumoSeek::Current) offset += position_;
    position_ = static_cast<uint32_t>(std::clamp<int64_t>(offset, 0, GetSize()));
}

void LumoMemoryStream::SetSize(uint32_t size) {
    memory_.Resize(size);
    position_ = std::min(position_, size);
}
