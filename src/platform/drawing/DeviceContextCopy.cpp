/*
 * Copies or stretches a rectangle of pixels from one device context to another, translating
 * between pixel formats and colour tables on the way. Copy and Stretch describe each direction as
 * an Axis and hand both to Transfer, which clips them and reads from a snapshot when source and
 * target are one bitmap. It then copies rows whole if format and colours agree, or else sends each
 * pixel through a Converter. The limits begin and end of an Axis mean nothing until its Clip has
 * answered true.
 */
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/PixelAccess.h"

namespace platform {
namespace {

/// Turns the raw values of one bitmap into those of another.
template <PixelFormat from, PixelFormat to>
class Converter {
public:
    Converter(std::span<const Color> fromColors, std::span<const Color> toColors)
        : fromColors_(fromColors), toColors_(toColors), keepsIndices_(SameColors(fromColors, toColors)) {}

    std::uint32_t operator()(std::uint32_t value) {
        // Clears the bits that carry nothing, so that 0x8000 and 0 in Rgb555 count as the same
        // black.
        value &= GetValueBits(from);
        if constexpr (!IsIndexed(from) && !IsIndexed(to)) {
            return from == to ? value : PackColor(to, UnpackColor(from, value));
        } else {
            // The search for a nearest colour is dear, and pictures repeat their colours.
            Answer& answer = answers_[IsIndexed(from) ? value : value * kHashFactor >> (32 - kSlotBits)];
            // An indexed source has a slot for each value, so nothing collides. Direct colours
            // share 1024 slots; a value that finds another's answer there replaces it, which costs
            // a search but gives no wrong colour.
            if (answer.question != value) [[unlikely]]
                answer = {value, Convert(value)};
            return answer.result;
        }
    }

private:
    static constexpr int kSlotBits = IsIndexed(from) ? BitsPerPixel(from) : IsIndexed(to) ? 10 : 0;
    static constexpr std::uint32_t kHashFactor = 0x9E3779B1;

    struct Answer {
        // No masked value reaches this, as the widest format has 24 value bits, so a fresh slot
        // never matches.
        std::uint32_t question = ~0u;
        std::uint32_t result = 0;
    };

    std::uint32_t Convert(std::uint32_t value) const {
        // Between equal colour tables the index stays, since a search could settle on another
        // entry of the same colour. An index too big for the target still needs the search: 200
        // does not fit in Indexed4, which ends at 15.
        if (IsIndexed(from) && IsIndexed(to) && keepsIndices_ && value <= GetValueBits(to)) return value;
        return GetValueOfColor(to, toColors_, GetColorOfValue(from, fromColors_, value));
    }

    std::span<const Color> fromColors_;
    std::span<const Color> toColors_;
    bool keepsIndices_;
    std::array<Answer, std::size_t{1} << kSlotBits> answers_;
};

/// Copies pixels of whole bytes as they are, but for any bits that carry nothing, which become 0.
template <PixelFormat format>
void CopyRow(std::uint8_t* to, const std::uint8_t* from, int count) {
    // Indexed8 and Rgb565 use all their bits and are copied as bytes. Rgb555 uses 15 of 16 and
    // Rgb32 24 of 32, so these go pixel by pixel.
    if constexpr (std::popcount(GetValueBits(format)) == BitsPerPixel(format)) {
        std::memcpy(to, from, static_cast<std::size_t>(count * BitsPerPixel(format) / 8));
    } else {
        for (int x = 0; x < count; ++x)
            PixelAccess<format>::Write(to, x, PixelAccess<format>::Read(from, x) & GetValueBits(format));
    }
}

}  // namespace

/// One direction of a copy: which source coordinate each destination coordinate takes.
struct DeviceContext::Axis {
    Axis(std::int64_t toStart, std::int64_t toEnd, std::int64_t fromStart, std::int64_t fromEnd)
        : to(toStart), toLength(toEnd - toStart), from(fromStart), fromLength(fromEnd - fromStart) {}

    bool IsStretched() const { return toLength != fromLength; }

    int GetSource(int at) const {
        if (!IsStretched()) return static_cast<int>(from + (at - to));
        // Stretching 2 pixels to 4 gives the offsets 0, 0, 1, 1; shrinking 4 to 2 gives 1 and 3.
        // `at` must lie within the destination: then both factors stay below 2^32 and the product
        // fits in 64 unsigned bits.
        const auto length = static_cast<std::uint64_t>(fromLength);
        const auto offset =
            (static_cast<std::uint64_t>(at - to) * length + length / 2) / static_cast<std::uint64_t>(toLength);
        return static_cast<int>(from + static_cast<std::int64_t>(offset));
    }

    /// Finds the part that lies below `toLimit` and whose sources lie below `fromLimit`, neither being negative.
    bool Clip(int toLimit, int fromLimit) {
        if (fromLength <= 0 || toLimit <= 0) return false;
        // Sources never decrease along the destination, so trimming its two ends is enough. A
        // destination of zero or negative length leaves begin at or above end here, so GetSource
        // is not asked to divide by zero.
        begin = static_cast<int>(std::clamp<std::int64_t>(to, 0, toLimit));
        end = static_cast<int>(std::clamp<std::int64_t>(to + toLength, 0, toLimit));
        while (begin < end && GetSource(begin) < 0) ++begin;
        while (begin < end && GetSource(end - 1) >= fromLimit) --end;
        return begin < end;
    }

    std::int64_t to;
    std::int64_t toLength;
    std::int64_t from;
    std::int64_t fromLength;
    int begin = 0;
    int end = 0;
};

void DeviceContext::Copy(Point to, const DeviceContext& source, const Rect& from, CopyMode mode) {
    const auto axis = [](std::int64_t at, int start, int end) { return Axis(at, at + end - start, start, end); };
    Transfer(axis(to.x, from.left, from.right), axis(to.y, from.top, from.bottom), source, mode);
}

void DeviceContext::Stretch(const Rect& to, const DeviceContext& source, const Rect& from, CopyMode mode) {
    Transfer({to.left, to.right, from.left, from.right}, {to.top, to.bottom, from.top, from.bottom}, source, mode);
}

void DeviceContext::Transfer(Axis columns, Axis rows, const DeviceContext& source, CopyMode mode) {
    const Rect clip = GetClip(), sourceClip = source.GetClip();
    if (!columns.Clip(clip.right, sourceClip.right) || !rows.Clip(clip.bottom, sourceClip.bottom)) return;
    Bitmap& target = *bitmap_;
    const Bitmap& origin = *source.bitmap_;
    target.MarkChanged({columns.begin, rows.begin, columns.end, rows.end});

    // Within one bitmap, read from a copy of the rows as they were.
    const int firstRow = rows.GetSource(rows.begin);
    const std::uint8_t* pixels = origin.GetRow(firstRow);
    std::vector<std::uint8_t> snapshot;
    if (&origin == &target) {
        // Holds just the rows that will be read, up to the start of the row after the last.
        // Without it, moving rows down by one would read rows that the loop has already
        // overwritten.
        snapshot.assign(pixels, origin.GetRow(rows.GetSource(rows.end - 1) + 1));
        pixels = snapshot.data();
    }
    const auto getSourceRow = [&](int y) {
        return pixels + std::ptrdiff_t{rows.GetSource(y) - firstRow} * origin.GetRowBytes();
    };

    // Presenting a frame comes this way: the same format and colours on both sides.
    if (mode == CopyMode::Copy && !columns.IsStretched() && origin.GetFormat() == target.GetFormat() &&
        target.GetDepth() >= 8 && SameColors(source.GetColors(), GetColors())) {
        const int pixelSize = target.GetDepth() / 8;
        WithFormat(target.GetFormat(), [&](auto format) {
            for (int y = rows.begin; y < rows.end; ++y)
                CopyRow<format>(target.GetRow(y) + columns.begin * pixelSize,
                                getSourceRow(y) + columns.GetSource(columns.begin) * pixelSize,
                                columns.end - columns.begin);
        });
        return;
    }

    // This is applied after conversion, so an indexed target has its index flipped and not its
    // colour: 3 becomes 252 in Indexed8.
    const std::uint32_t flipped = mode == CopyMode::Invert ? GetValueBits(target.GetFormat()) : 0;
    WithFormat(origin.GetFormat(), [&]<PixelFormat from>(std::integral_constant<PixelFormat, from>) {
        WithFormat(target.GetFormat(), [&]<PixelFormat to>(std::integral_constant<PixelFormat, to>) {
            Converter<from, to> convert(source.GetColors(), GetColors());
            // In strips, so that each column's source is worked out once and not in every row.
            constexpr int kStripWidth = 1024;
            std::array<int, kStripWidth> sources;
            for (int left = columns.begin; left < columns.end; left += kStripWidth) {
                const int count = std::min(kStripWidth, columns.end - left);
                for (int i = 0; i < count; ++i) sources[i] = columns.GetSource(left + i);
                for (int y = rows.begin; y < rows.end; ++y) {
                    const std::uint8_t* const in = getSourceRow(y);
                    std::uint8_t* const out = target.GetRow(y);
                    for (int i = 0; i < count; ++i)
                        PixelAccess<to>::Write(out, left + i,
                                               convert(PixelAccess<from>::Read(in, sources[i])) ^ flipped);
                }
            }
        });
    });
}

}  // namespace platform
