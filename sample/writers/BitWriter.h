#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace sample {

/// Packs values from the least significant bit, so that whole bytes come out little-endian.
class BitWriter {
public:
    /// Writes the low `bitCount` bits of `value`.
    void Write(uint32_t value, int bitCount) {
        while (bitCount > 0) {
            if (freeBits_ == 0) {
                bytes_.push_back(0);
                freeBits_ = 8;
            }
            const int count = std::min(bitCount, freeBits_);
            bytes_.back() |= static_cast<uint8_t>((value & ((1U << count) - 1)) << (8 - freeBits_));
            value >>= count;
            bitCount -= count;
            freeBits_ -= count;
        }
    }

    void WriteBit(bool bit) { Write(bit ? 1 : 0, 1); }

    /// Starts at the next whole byte.
    void WriteBytes(std::span<const uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        freeBits_ = 0;
    }

    void WriteText(std::string_view text) {
        for (const char character : text) Write(static_cast<uint8_t>(character), 8);
    }

    /// Adds zero bits until the length is a multiple of `byteCount` bytes.
    void PadTo(size_t byteCount) {
        bytes_.resize((bytes_.size() + byteCount - 1) / byteCount * byteCount);
        freeBits_ = 0;
    }

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    uint32_t Size() const { return static_cast<uint32_t>(bytes_.size()); }

private:
    std::vector<uint8_t> bytes_;
    int freeBits_ = 0;
};

}  // namespace sample
