#pragma once

#include "engine/stream/LumoStream.h"
#include "engine/stream/LumoWinMoveableMem.h"

/// A stream over a block of its own, which grows as it is written. The position never leaves the block.
class LumoMemoryStream : public LumoStream {
public:
    LumoMemoryStream() = default;
    /// A copy of the bytes, positioned at their start.
    explicit LumoMemoryStream(std::span<const uint8_t> bytes);

    /// Cut at the end of the stream.
    void Read(void* buffer, size_t count) override;
    /// BadFormat at the end of the stream, as for every value.
    void ReadExactly(void* buffer, size_t count) override;
    void Write(const void* buffer, size_t count) override;
    void Seek(int64_t offset, LumoSeek mode) override;
    uint32_t GetPosition() const override { return position_; }
    uint32_t GetSize() const override { return memory_.GetSize(); }
    void SetSize(uint32_t size) override;

    /// Good until the size changes.
    std::span<const uint8_t> GetBytes() const { return memory_.GetBytes(); }

private:
    LumoWinMoveableMem memory_;
    uint32_t position_ = 0;
};
