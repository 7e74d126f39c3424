#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/core/LumoString.h"
#include "engine/stream/LumoStreamBase.h"
#include "engine/stream/LumoStreamable.h"

/// A stream of values. Numbers are big-endian on every processor; a counted string is a length byte and its characters.
class LumoStream : public LumoStreamBase {
public:
    static constexpr size_t kLongestPString = 255;

    uint8_t ReadByte();
    int16_t ReadShort();
    uint16_t ReadUShort();
    int32_t ReadLong();
    uint32_t ReadULong();
    float ReadReversed();
    LumoString ReadPString();
    void ReadPString(std::span<char, kLongestPString + 1> buffer);
    LumoStream& ReadObject(LumoStreamable& object);

    LumoStream& WriteByte(uint8_t value);
    LumoStream& WriteShort(int16_t value);
    LumoStream& WriteUShort(uint16_t value);
    LumoStream& WriteLong(int32_t value);
    LumoStream& WriteULong(uint32_t value);
    LumoStream& WriteReversed(float value);
    /// A longer text is cut at 255 characters.
    LumoStream& WritePString(std::string_view text);
    LumoStream& WriteObject(LumoStreamable& object);

    /// Read, but an error also in a stream that would cut the read at its end.
    virtual void ReadExactly(void* buffer, size_t count) { Read(buffer, count); }
    /// The next `count` bytes. Nothing is allocated unless they are there (see Require).
    std::vector<uint8_t> ReadBytes(uint64_t count);
    LumoStream& WriteBytes(std::span<const uint8_t> bytes);

    /// The bytes between the position and the end.
    uint32_t GetRemaining() const;
    /// Throws BadFormat unless `count` more bytes are there: what a reader asks before it believes a stored count.
    void Require(uint64_t count, const char* file = __builtin_FILE(), int32_t line = __builtin_LINE()) const;
};
