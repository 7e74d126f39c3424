/*
 * Turns rows of pixels and their opacity masks into stored records, then hands the bytes to
 * `Load`, which checks them and lists the runs. `CompileRows` reserves the header and row table,
 * then takes the rows in order, noting where each begins while one `RowCompiler` appends to the
 * same vector. That compiler keeps a record open until the kind changes; it prefers a fill to a
 * group, and a group to starting a plain copy or skip.
 */
#include <algorithm>
#include <limits>

#include "engine/blit/LumoCompFormat.h"
#include "engine/blit/LumoCompiledImage.h"
#include "engine/blit/LumoUnaligned.h"
#include "engine/core/LumoError.h"

// Stored pictures hold what this compiler makes, so its choices are part of the format. They are made within words of
// 32 pixels: a fill or a masked group starts only where its first eight pixels lie in one word.

namespace {

constexpr int kWordPixels = 32;
constexpr int kShortestFill = 8;

/// Appends rows of `Pixel` to an image. The last record stays open, as a range of pixels, until another one starts.
template <class Pixel>
class RowCompiler {
public:
    explicit RowCompiler(std::vector<std::uint8_t>& image) : image_(image) {}

    /// `bits` is the row's opacity mask, clear past the last pixel.
    void CompileRow(const std::uint8_t* pixels, std::span<const std::uint8_t> bits) {
        pixels_ = pixels;
        bits_ = bits;
        open_ = LumoCompCode::EndOfRow;
        // The walk covers the mask's padding too. Padding is never opaque, so it becomes part of a
        // group or a skip, and no pixel past the width is read.
        const auto paddedWidth = static_cast<int>(bits.size() * 8);
        for (int x = 0; x < paddedWidth; x += open_ == LumoCompCode::Group ? LumoCompFormat::kGroupPixels : 1) {
            const LumoCompCode code = Choose(x);
            const bool newFill = code == LumoCompCode::Fill && !ContinuesFill(x);
            // Equal kinds join into one record, so neighbouring groups form one longer group; a
            // fill of another colour starts a new record.
            if (code == open_ && !newFill) continue;
            Close(x);
            open_ = code;
            begin_ = x;
        }
        // A closing skip is dropped: the rest of a row is transparent anyway, and in the padding
        // its count could pass the width, which `Load` refuses.
        if (open_ != LumoCompCode::Skip) Close(paddedWidth);
        AppendCode(LumoCompCode::EndOfRow);
    }

private:
    Pixel GetPixel(int x) const { return LumoLoadUnaligned<Pixel>(pixels_ + x * sizeof(Pixel)); }
    // Pixel 10 is bit 0x20 of byte 1; the shift by 2 brings it to 0x80.
    bool IsOpaque(int x) const { return (bits_[x / 8] << x % 8 & 0x80) != 0; }
    static bool FitsInWord(int x, int count) { return x % kWordPixels + count <= kWordPixels; }

    /// The kind of record that pixel `x` goes into.
    LumoCompCode Choose(int x) const {
        const bool opaque = IsOpaque(x);
        // Opacity is tested first, as the fill tests read the pixel. An open fill may go on into
        // the next word; only its start is bound to one.
        if (opaque && (ContinuesFill(x) || StartsFill(x))) return LumoCompCode::Fill;
        const LumoCompCode plain = opaque ? LumoCompCode::Copy : LumoCompCode::Skip;
        // While a copy or skip of the same opacity is open it goes on, and no group is tried.
        return open_ != plain && StartsGroup(x) ? LumoCompCode::Group : plain;
    }

    bool ContinuesFill(int x) const { return open_ == LumoCompCode::Fill && GetPixel(x) == GetPixel(begin_); }

    bool StartsFill(int x) const {
        // Also keeps the look-ahead inside the mask, which ends on a whole word: 24 + 8 fits, 25 +
        // 8 does not.
        if (!FitsInWord(x, kShortestFill)) return false;
        for (int next = x + 1; next < x + kShortestFill; ++next)
            if (!IsOpaque(next) || GetPixel(next) != GetPixel(x)) return false;
        return true;
    }

    /// A group pays where the opacity changes and changes back.
    bool StartsGroup(int x) const {
        if (!FitsInWord(x, LumoCompFormat::kGroupPixels)) return false;
        int changes = 0;
        // Opacity 11011111 changes twice and makes a group; 11110000 changes once and does not.
        for (int next = x + 1; next < x + LumoCompFormat::kGroupPixels; ++next)
            changes += IsOpaque(next) != IsOpaque(next - 1);
        return changes >= 2;
    }

    /// Writes the open record, which ends before pixel `end`.
    void Close(int end) {
        if (open_ == LumoCompCode::EndOfRow) return;
        const std::size_t count = (end - begin_) * sizeof(Pixel);
        AppendCode(open_);
        Append(static_cast<std::uint16_t>(count));
        if (open_ == LumoCompCode::Fill) {
            // One pixel of 32 bits, two of 16 or four of 8 make up the word.
            for (std::size_t size = 0; size < LumoCompFormat::kWordSize; size += sizeof(Pixel))
                Append(GetPixel(begin_));
        } else if (open_ == LumoCompCode::Copy) {
            image_.insert(image_.end(), pixels_ + begin_ * sizeof(Pixel), pixels_ + end * sizeof(Pixel));
        } else if (open_ == LumoCompCode::Group) {
            Append(static_cast<std::uint32_t>(count / LumoCompFormat::kWordSize));
            // Transparent pixels are not read, since a group may reach past the source's width.
            for (int x = begin_; x < end; ++x) Append<Pixel>(IsOpaque(x) ? GetPixel(x) : 0);
            for (int x = begin_; x < end; ++x) Append<Pixel>(IsOpaque(x) ? 0 : std::numeric_limits<Pixel>::max());
        }
    }

    void AppendCode(LumoCompCode code) {
        const std::size_t padding = LumoCompFormat::GetPadding(image_.size());
        Append(static_cast<std::uint32_t>(padding));
        image_.resize(image_.size() + padding);
        Append(code);
    }

    template <class T>
    void Append(T value) {
        image_.resize(image_.size() + sizeof value);
        LumoStoreUnaligned(&image_[image_.size() - sizeof value], value);
    }

    std::vector<std::uint8_t>& image_;
    const std::uint8_t* pixels_ = nullptr;
    std::span<const std::uint8_t> bits_;
    LumoCompCode open_ = LumoCompCode::EndOfRow;  ///< `EndOfRow` while no record is open.
    // The open record's first pixel; without meaning while none is open.
    int begin_ = 0;
};

template <class Pixel>
std::vector<std::uint8_t> CompileRows(const LumoPixelBuffer& source, const LumoCompiledImage::RowMask& rowMask) {
    // Ends just after the row table, where the first record goes: 24 bytes for 3 rows.
    std::vector<std::uint8_t> image(LumoCompFormat::GetRowEntryOffset(source.height));
    LumoStoreUnaligned(image.data(), LumoCompHeader{.height = static_cast<std::int16_t>(source.height),
                                                    .width = static_cast<std::int16_t>(source.width),
                                                    .sourceRowBytes = static_cast<std::int16_t>(source.rowBytes),
                                                    .depth = static_cast<std::int16_t>(source.depth),
                                                    .tablePrefix = 0});
    RowCompiler<Pixel> compiler(image);
    std::vector<std::uint8_t> bits((source.width + kWordPixels - 1) / kWordPixels * LumoCompFormat::kWordSize);
    for (int y = 0; y < source.height; ++y) {
        std::ranges::fill(bits, rowMask ? 0x00 : 0xFF);
        if (rowMask) rowMask(y, bits);
        // Padding bits may be set here, by the 0xFF fill or by `rowMask`, and would be taken for
        // opaque pixels past the row.
        for (int x = source.width; x < std::ssize(bits) * 8; ++x)
            bits[x / 8] &= static_cast<std::uint8_t>(~(0x80 >> x % 8));

        // Noted before the row is appended, when the size is the offset of its first prefix. The
        // entry is found by index each time, since appending can move the vector's memory.
        LumoStoreUnaligned(&image[LumoCompFormat::GetRowEntryOffset(y)], static_cast<std::uint32_t>(image.size()));
        compiler.CompileRow(source.GetRow(y), bits);
    }
    image.shrink_to_fit();
    return image;
}

// Height and row bytes go into signed 16-bit header fields, so the casts in `CompileRows` rely on
// these limits.
void CheckSource(const LumoPixelBuffer& source) {
    const bool depthFits = source.depth == 8 || source.depth == 16 || source.depth == 32;
    if (!source.pixels || !depthFits || source.height > std::numeric_limits<std::int16_t>::max() ||
        source.rowBytes > LumoCompFormat::kMaxRowBytes)
        throw LumoError(LumoErrorCode::BadCompilerSource);
}

}  // namespace

LumoCompiledImage LumoCompiledImage::Compile(const LumoPixelBuffer& source, const RowMask& rowMask) {
    CheckSource(source);
    switch (source.depth) {
        case 8: return Load(CompileRows<std::uint8_t>(source, rowMask));
        case 16: return Load(CompileRows<std::uint16_t>(source, rowMask));
        default: return Load(CompileRows<std::uint32_t>(source, rowMask));
    }
}

LumoCompiledImage LumoCompiledImage::Compile(const LumoPixelBuffer& source, const LumoPixelBuffer& mask) {
    CheckSource(source);
    if (!mask.pixels || mask.depth != 1 || mask.width != source.width || mask.height != source.height)
        throw LumoError(LumoErrorCode::BadCompilerMask);
    // Holding `mask` by reference is enough, since the function is called only while `Compile`
    // runs.
    return Compile(source, [&mask](int y, std::span<std::uint8_t> bits) {
        // A width of 10 copies 2 bytes; `CompileRows` clears the 6 bits past the width.
        std::copy_n(mask.GetRow(y), (mask.width + 7) / 8, bits.begin());
    });
}
