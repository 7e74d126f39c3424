#include "engine/blit/LumoCompiledImage.h"

#include <cstring>
#include <utility>

#include "engine/blit/LumoCompRecord.h"
#include "engine/core/LumoError.h"

namespace {

/// A group starts only where at least two of its pixels lie inside the image.
constexpr std::size_t kMaxGroupOverhang = kLumoCompGroupPixels - 2;

LumoCompHeader GetHeader(std::span<const std::uint8_t> image) {
    return LumoLoadUnaligned<LumoCompHeader>(image.data());
}

void Require(bool condition) {
    if (!condition) throw LumoError(LumoErrorCode::BadFormat);
}

/// Checks the records of the row that starts at `offset`, and answers where it ends.
std::size_t CheckRow(std::span<const std::uint8_t> image, std::size_t offset, std::size_t width,
                     std::size_t pixelSize) {
    using Record = LumoCompRecord;
    for (std::size_t x = 0;;) {
        const std::size_t codeEnd = Record::GetBodyOffset(offset) + Record::kCodeSize;
        Require(codeEnd <= image.size());
        Require(LumoLoadUnaligned<std::uint32_t>(&image[offset]) == Record::GetPadding(offset));
        const Record record(image.data(), offset);
        if (record.EndsRow()) return codeEnd;

        Require(record.GetCode() < LumoCompCode::EndOfRow && codeEnd + Record::kCountSize <= image.size());
        offset = record.GetEndOffset();
        const std::size_t count = record.GetCount();
        Require(offset <= image.size() && count > 0 && count % pixelSize == 0);
        x += count / pixelSize;
        if (record.GetCode() == LumoCompCode::Group) {
            Require(count % (kLumoCompGroupPixels * pixelSize) == 0 && x <= width + kMaxGroupOverhang);
            Require(LumoLoadUnaligned<std::uint32_t>(record.GetPayload()) == count / Record::kWordSize);
        } else {
            Require(x <= width);
        }
    }
}

}  // namespace

LumoCompiledImage LumoCompiledImage::Load(std::vector<std::uint8_t> bytes) {
    Require(bytes.size() >= sizeof(LumoCompHeader));
    const LumoCompHeader header = GetHeader(bytes);
    Require(header.height >= 0 && header.width >= 0 && header.tablePrefix == 0);
    Require(header.depth == 8 || header.depth == 16 || header.depth == 32);

    std::size_t offset = LumoCompRecord::GetRowEntryOffset(header.height);
    Require(offset <= bytes.size());
    for (int row = 0; row < header.height; ++row) {
        Require(LumoLoadUnaligned<std::uint32_t>(&bytes[LumoCompRecord::GetRowEntryOffset(row)]) == offset);
        offset =
            CheckRow(bytes, offset, static_cast<std::size_t>(header.width), static_cast<std::size_t>(header.depth / 8));
    }
    Require(offset == bytes.size());
    return LumoCompiledImage(std::move(bytes));
}

int LumoCompiledImage::GetWidth() const { return GetHeader(bytes_).width; }

int LumoCompiledImage::GetHeight() const { return GetHeader(bytes_).height; }

int LumoCompiledImage::GetDepth() const { return GetHeader(bytes_).depth; }

std::optional<std::uint32_t> LumoCompReadPixel(const LumoCompiledImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) return std::nullopt;
    const auto pixelSize = static_cast<std::size_t>(image.GetDepth() / 8);
    const auto read = [pixelSize](const std::uint8_t* pixel) {
        std::uint32_t value = 0;
        std::memcpy(&value, pixel, pixelSize);
        return value;
    };

    std::size_t offset = static_cast<std::size_t>(x) * pixelSize;
    LumoCompRecord record = LumoCompRecord::GetFirstOfRow(image.GetBytes().data(), y);
    for (; !record.EndsRow() && offset >= record.GetCount(); record = record.GetNext()) offset -= record.GetCount();
    switch (record.GetCode()) {
        case LumoCompCode::Fill: return read(record.GetPayload());
        case LumoCompCode::Copy: return read(record.GetPayload() + offset);
        case LumoCompCode::Group: {
            const std::uint8_t* const pixel = record.GetGroupPixels() + offset;
            if (read(pixel + record.GetCount()) != 0) break;
            return read(pixel);
        }
        case LumoCompCode::Skip:
        case LumoCompCode::EndOfRow: break;
    }
    return std::nullopt;
}
