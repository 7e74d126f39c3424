/*
 * Builds values, counted strings and blocks on the raw byte operations of a stream. Numbers pass
 * through one pair of templates, which treat a value as an array of its bytes, put that array in
 * big-endian order and hand it to ReadExactly or WriteBytes. ReadBytes asks Require first, which
 * measures the count against what is left.
 */
#include "engine/stream/LumoStream.h"

#include <algorithm>
#include <array>
#include <bit>

#include "engine/core/LumoError.h"

namespace {

template <class T>
using BytesOf = std::array<uint8_t, sizeof(T)>;

template <size_t size>
void SwapWithBigEndian(std::array<uint8_t, size>& bytes) {
    // Reversing is its own inverse, so reading and writing share it. 0x01020304 lies in
    // little-endian memory as 04 03 02 01 and is stored as 01 02 03 04.
    if constexpr (std::endian::native == std::endian::little) std::ranges::reverse(bytes);
}

template <class T>
T ReadValue(LumoStream& stream) {
    BytesOf<T> bytes{};
    // A plain Read may be cut at the end of a stream, and the zeros left in the array would pass
    // for a value.
    stream.ReadExactly(bytes.data(), bytes.size());
    SwapWithBigEndian(bytes);
    return std::bit_cast<T>(bytes);
}

template <class T>
LumoStream& WriteValue(LumoStream& stream, T value) {
    auto bytes = std::bit_cast<BytesOf<T>>(value);
    SwapWithBigEndian(bytes);
    return stream.WriteBytes(bytes);
}

}  // namespace

uint8_t LumoStream::ReadByte() { return ReadValue<uint8_t>(*this); }
int16_t LumoStream::ReadShort() { return ReadValue<int16_t>(*this); }
uint16_t LumoStream::ReadUShort() { return ReadValue<uint16_t>(*this); }
int32_t LumoStream::ReadLong() { return ReadValue<int32_t>(*this); }
uint32_t LumoStream::ReadULong() { return ReadValue<uint32_t>(*this); }
float LumoStream::ReadReversed() { return ReadValue<float>(*this); }

LumoStream& LumoStream::WriteByte(uint8_t value) { return WriteValue(*this, value); }
LumoStream& LumoStream::WriteShort(int16_t value) { return WriteValue(*this, value); }
LumoStream& LumoStream::WriteUShort(uint16_t value) { return WriteValue(*this, value); }
LumoStream& LumoStream::WriteLong(int32_t value) { return WriteValue(*this, value); }
LumoStream& LumoStream::WriteULong(uint32_t value) { return WriteValue(*this, value); }
LumoStream& LumoStream::WriteReversed(float value) { return WriteValue(*this, value); }

LumoString LumoStream::ReadPString() {
    std::array<char, kLongestPString + 1> buffer{};
    ReadPString(buffer);
    return buffer.data();
}

void LumoStream::ReadPString(std::span<char, kLongestPString + 1> buffer) {
    const uint8_t length = ReadByte();
    ReadExactly(buffer.data(), length);
    // The length byte is at most 255, so the terminator still fits into the 256 characters.
    buffer[length] = '\0';
}

LumoStream& LumoStream::WritePString(std::string_view text) {
    // Cut so that the size fits the length byte: 300 characters are stored as 255.
    text = text.substr(0, kLongestPString);
    WriteByte(static_cast<uint8_t>(text.size()));
    Write(text.data(), text.size());
    return *this;
}

LumoStream& LumoStream::ReadObject(LumoStreamable& object) {
    object.Read(*this);
    return *this;
}

LumoStream& LumoStream::WriteObject(LumoStreamable& object) {
    object.Write(*this);
    return *this;
}

std::vector<uint8_t> LumoStream::ReadBytes(uint64_t count) {
    Require(count);
    std::vector<uint8_t> bytes(count);
    Read(bytes.data(), bytes.size());
    return bytes;
}

LumoStream& LumoStream::WriteBytes(std::span<const uint8_t> bytes) {
    Write(bytes.data(), bytes.size());
    return *this;
}

uint32_t LumoStream::GetRemaining() const {
    const uint32_t size = GetSize();
    // A position behind the end gives 0 instead of a wrapped difference: size 100 and position 120
    // leave nothing.
    return size - std::min(size, GetPosition());
}

// The default file and line are those of the call, so the error carries the place that asked.
void LumoStream::Require(uint64_t count, const char* file, int32_t line) const {
    if (count > GetRemaining()) throw LumoError(LumoErrorCode::BadFormat, 0, file, line);
}
