/*
 * Turns stored bytes into a checked image in a single pass, and looks up its runs and pixels. One
 * cursor reads the row table while another walks the records, and each table entry must name the
 * place that the second has reached, so rows can neither overlap nor leave gaps. The runs are
 * therefore listed by row and then by start, the order that the lookup by rows depends on.
 */
#include "engine/blit/LumoCompiledImage.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/blit/LumoUnaligned.h"
#include "engine/core/LumoError.h"

namespace {

using namespace LumoCompFormat;

/// A group starts only where at least two of its pixels lie inside the image.
constexpr std::size_t kMaxGroupOverhang = kGroupPixels - 2;

void Require(bool condition) {
    if (!condition) throw LumoError(LumoErrorCode::BadFormat);
}

/// A position in an image that cannot pass its end.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> image) : image_(image) {}

    std::size_t GetOffset() const { return offset_; }

    /// Answers the offset of what was passed.
    std::size_t Pass(std::size_t size) {
        // Compares with what is left, because `offset_ + size` could wrap; `offset_` never passes
        // the size, so the subtraction cannot.
        Require(size <= image_.size() - offset_);
        return std::exchange(offset_, offset_ + size);
    }

    template <class T>
    T Read() {
        return LumoLoadUnaligned<T>(&image_[Pass(sizeof(T))]);
    }

    LumoCompCode ReadPrefixAndCode() {
        // At offset 18 the padding is 2: the prefix takes bytes 18 to 21, the padding 22 and 23,
        // and the code starts at 24.
        const std::size_t padding = GetPadding(offset_);
        Require(Read<std::uint32_t>() == padding);
        Pass(padding);
        return Read<LumoCompCode>();
    }

private:
    std::span<const std::uint8_t> image_;
    std::size_t offset_ = 0;
};

void ReadRow(Cursor& cursor, const LumoCompHeader& header, int y, std::vector<LumoCompRun>& runs) {
    const auto pixelSize = static_cast<std::size_t>(header.depth / 8);
    const std::size_t rowSize = static_cast<std::size_t>(header.width) * pixelSize;
    std::size_t end = 0;
    for (LumoCompCode code; (code = cursor.ReadPrefixAndCode()) != LumoCompCode::EndOfRow;) {
        const auto count = cursor.Read<std::uint16_t>();
        const std::size_t start = std::exchange(end, end + count);
        const bool isGroup = code == LumoCompCode::Group;
        Require(count > 0 && count % (isGroup ? kGroupPixels * pixelSize : pixelSize) == 0);
        // In a row 10 pixels wide, a group at pixel 8 ends at 16, the limit, and one at 9 is
        // refused. After a group that overhangs, only the end of the row can pass. The limit also
        // keeps `start` within 16 bits.
        Require(end <= rowSize + (isGroup ? kMaxGroupOverhang * pixelSize : 0));

        std::size_t dataSize = count;
        switch (code) {
            // A skip adds no run, but `end` has already moved past it.
            case LumoCompCode::Skip: continue;
            case LumoCompCode::Fill: dataSize = kWordSize; break;
            case LumoCompCode::Copy: break;
            case LumoCompCode::Group:
                Require(cursor.Read<std::uint32_t>() == count / kWordSize);
                dataSize *= 2;
                break;
            default: throw LumoError(LumoErrorCode::BadFormat);
        }
        runs.push_back({static_cast<std::uint32_t>(cursor.Pass(dataSize)), static_cast<std::uint16_t>(y),
                        static_cast<std::uint16_t>(start), count, code});
    }
}

}  // namespace

LumoCompiledImage LumoCompiledImage::Load(std::vector<std::uint8_t> bytes) {
    Require(bytes.size() <= std::numeric_limits<std::uint32_t>::max());
    LumoCompiledImage image;
    Cursor cursor(bytes);
    const LumoCompHeader& header = image.header_ = cursor.Read<LumoCompHeader>();
    Require(header.depth == 8 || header.depth == 16 || header.depth == 32);
    Require(header.height >= 0 && header.width >= 0 && header.width * header.depth / 8 <= kMaxRowBytes);
    Require(header.tablePrefix == 0);

    // The copy stays at the row table while `cursor` moves on to the first record.
    Cursor table = cursor;
    cursor.Pass(static_cast<std::size_t>(header.height) * kWordSize);
    for (int y = 0; y < header.height; ++y) {
        Require(table.Read<std::uint32_t>() == cursor.GetOffset());
        ReadRow(cursor, header, y, image.runs_);
    }
    Require(cursor.GetOffset() == bytes.size());

    image.runs_.shrink_to_fit();
    // Moved only after the last read, as both cursors view `bytes`; the runs hold offsets, not
    // pointers, and stay valid.
    image.bytes_ = std::move(bytes);
    return image;
}

// Two binary searches over ascending `y`. Rows without runs, or a `bottom` not beyond `top`, give
// an empty span.
std::span<const LumoCompRun> LumoCompiledImage::GetRuns(int top, int bottom) const {
    const auto first = std::ranges::lower_bound(runs_, top, {}, &LumoCompRun::y);
    return {first, std::ranges::lower_bound(first, runs_.end(), bottom, {}, &LumoCompRun::y)};
}

std::optional<std::uint32_t> LumoCompReadPixel(const LumoCompiledImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) return std::nullopt;
    const int pixelSize = image.GetDepth() / 8;
    for (const LumoCompRun& run : image.GetRuns(y, y + 1)) {
        const int offset = x * pixelSize - run.start;
        if (offset < 0 || offset >= run.count) continue;

        const auto read = [&](int at) {
            std::uint32_t value = 0;
            std::memcpy(&value, image.GetBytes().data() + run.data + at, static_cast<std::size_t>(pixelSize));
            return value;
        };
        // At 16 bits, a pixel 4 bytes into a group of 16 has its colour at `data + 4` and its mask
        // at `data + 20`.
        if (run.code == LumoCompCode::Group && read(offset + run.count) != 0) break;
        // A fill stores only 4 bytes, so its first pixel answers for every `offset`.
        return read(run.code == LumoCompCode::Fill ? 0 : offset);
    }
    return std::nullopt;
}
