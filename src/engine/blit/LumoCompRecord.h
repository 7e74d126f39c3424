#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/blit/LumoUnaligned.h"

// The layout of a compiled image, in memory and in stored pictures alike. All numbers are little-endian.
//
//     LumoCompHeader
//     height x u32     the offset of each row's first record
//     records          row after row, without gaps
//
// A record is a prefix and a body. The prefix is a u32 P, wherever the record before ended, and then the P bytes of
// padding that bring the body to a multiple of 4. The body is a u16 code and, but for the end of a row, a u16 count n
// of destination bytes and the code's payload.

struct LumoCompHeader {
    std::int16_t height;
    std::int16_t width;
    std::int16_t sourceRowBytes;  ///< Nothing reads it back.
    std::int16_t depth;
    std::uint32_t tablePrefix;  ///< 0, since the row table is aligned as it stands.
};
static_assert(sizeof(LumoCompHeader) == 12);

enum class LumoCompCode : std::uint16_t {
    Skip = 0,   ///< No payload.
    Fill = 1,   ///< The pixel, repeated to 4 bytes.
    Copy = 2,   ///< n bytes of pixels.
    Group = 3,  ///< A u32 n / 4; n bytes of pixels, 0 where transparent; n bytes of keep masks, 0xFF where transparent.
    EndOfRow = 4,
};

/// A masked group is a multiple of this many pixels, so the last one of a row can reach past the image's width.
inline constexpr int kLumoCompGroupPixels = 8;

/// A view of one record of a sound image.
class LumoCompRecord {
public:
    static constexpr std::size_t kPrefixSize = 4;
    static constexpr std::size_t kCodeSize = 2;
    static constexpr std::size_t kCountSize = 2;
    static constexpr std::size_t kWordSize = 4;

    static constexpr std::size_t GetPadding(std::size_t offset) { return -offset % kWordSize; }
    static constexpr std::size_t GetBodyOffset(std::size_t offset) { return offset + kPrefixSize + GetPadding(offset); }
    static constexpr std::size_t GetRowEntryOffset(int row) {
        return sizeof(LumoCompHeader) + static_cast<std::size_t>(row) * kWordSize;
    }

    static LumoCompRecord GetFirstOfRow(const std::uint8_t* image, int row) {
        return {image, LumoLoadUnaligned<std::uint32_t>(image + GetRowEntryOffset(row))};
    }

    /// The record whose prefix lies at `offset`.
    LumoCompRecord(const std::uint8_t* image, std::size_t offset) : image_(image), body_(GetBodyOffset(offset)) {}

    LumoCompCode GetCode() const { return LumoLoadUnaligned<LumoCompCode>(image_ + body_); }
    bool EndsRow() const { return GetCode() == LumoCompCode::EndOfRow; }

    /// The destination bytes that the record covers. The end of a row has no count.
    std::size_t GetCount() const { return LumoLoadUnaligned<std::uint16_t>(image_ + body_ + kCodeSize); }

    const std::uint8_t* GetPayload() const { return image_ + GetPayloadOffset(); }
    std::uint32_t GetPattern() const { return LumoLoadUnaligned<std::uint32_t>(GetPayload()); }

    /// The pixels of a masked group. Its keep masks lie `GetCount()` bytes further on.
    const std::uint8_t* GetGroupPixels() const { return GetPayload() + kWordSize; }

    std::size_t GetEndOffset() const {
        switch (GetCode()) {
            case LumoCompCode::Skip: return GetPayloadOffset();
            case LumoCompCode::Fill: return GetPayloadOffset() + kWordSize;
            case LumoCompCode::Copy: return GetPayloadOffset() + GetCount();
            case LumoCompCode::Group: return GetPayloadOffset() + kWordSize + 2 * GetCount();
            case LumoCompCode::EndOfRow: break;
        }
        return body_ + kCodeSize;
    }

    LumoCompRecord GetNext() const { return {image_, GetEndOffset()}; }

private:
    std::size_t GetPayloadOffset() const { return body_ + kCodeSize + kCountSize; }

    const std::uint8_t* image_;
    std::size_t body_;
};
