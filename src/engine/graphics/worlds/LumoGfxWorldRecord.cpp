// The stored form of a gfx world: a header (LumoWorldRecordHeader.h), the length of the packed data, and for each row
// its packed length and its packed pixels. Stored pixels are big-endian, and 5-5-5 at 16 bits.

#include <cstring>
#include <vector>

#include "engine/blit/LumoPackBits.h"
#include "engine/blit/LumoPixelState.h"
#include "engine/blit/LumoUnaligned.h"
#include "engine/core/LumoError.h"
#include "engine/core/LumoScope.h"
#include "engine/graphics/drawing/LumoWinDrawPort.h"
#include "engine/graphics/screen/LumoPixelValue.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/graphics/worlds/LumoKeyedPixmapWorld.h"
#include "engine/graphics/worlds/LumoLoadOptions.h"
#include "engine/graphics/worlds/LumoWorldLock.h"
#include "engine/graphics/worlds/LumoWorldRecordHeader.h"
#include "engine/stream/LumoStream.h"

namespace {

using LumoPackBits::kLongestItem;
using LumoPackBits::Unit;

constexpr size_t kRowPrefixSize = 2;

int RowLength(int width, int depth) { return (width * depth + 7) / 8; }

/// Whether a record can describe such a picture.
bool IsStorable(int width, int height, int depth) {
    const bool isListed = depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 32;
    return isListed && width > 0 && width <= INT16_MAX && height > 0 && height <= INT16_MAX &&
           RowLength(width, depth) <= INT16_MAX;
}

void CheckShape(const LumoWorldRecordHeader& header) {
    if (header.tag != LumoWorldRecordHeader::kTag || Unit{header.unit} > Unit::Bits32 ||
        !IsStorable(header.width, header.height, header.depth) ||
        header.rowLength != RowLength(header.width, header.depth))
        throw LumoError(LumoErrorCode::BadFormat);
}

/// The fewest bytes that can fill the picture: rows of nothing but the longest runs.
size_t LeastPackedSize(const LumoWorldRecordHeader& header) {
    const size_t unitSize = size_t{1} << header.unit;
    const size_t runs = (header.rowLength / unitSize + kLongestItem - 1) / kLongestItem;
    return header.height * (kRowPrefixSize + runs * 2 * unitSize);
}

template <class Pixel>
Pixel LoadBigEndian(const uint8_t* bytes) {
    Pixel value = 0;
    for (size_t i = 0; i < sizeof value; ++i) value = static_cast<Pixel>(value << 8 | bytes[i]);
    return value;
}

template <class Pixel>
void StoreBigEndian(uint8_t* bytes, Pixel value) {
    for (size_t i = 0; i < sizeof value; ++i) bytes[i] = static_cast<uint8_t>(value >> 8 * (sizeof value - 1 - i));
}

/// Turns a row of stored pixels into pixels of memory, in place.
void DecodeRow(uint8_t* row, int width, int depth) {
    if (depth == 16) {
        for (int x = 0; x < width; ++x) {
            const auto stored = LoadBigEndian<uint16_t>(row + 2 * x);
            LumoStoreUnaligned(row + 2 * x, LumoUse565 ? LumoWiden555(stored) : stored);
        }
    } else if (depth == 32) {
        for (int x = 0; x < width; ++x) LumoStoreUnaligned(row + 4 * x, LoadBigEndian<uint32_t>(row + 4 * x));
    }
}

void EncodeRow(const LumoPixelBuffer& buffer, int y, std::span<uint8_t> stored) {
    if (buffer.depth == 16) {
        for (int x = 0; x < buffer.width; ++x) {
            const auto pixel = static_cast<uint16_t>(buffer.GetValue(x, y));
            StoreBigEndian(&stored[2 * x], LumoUse565 ? LumoNarrow565(pixel) : pixel);
        }
    } else if (buffer.depth == 32) {
        for (int x = 0; x < buffer.width; ++x) StoreBigEndian(&stored[4 * x], buffer.GetValue(x, y));
    } else {
        std::memcpy(stored.data(), buffer.GetRow(y), stored.size());
    }
}

std::vector<uint8_t> PackRows(const LumoPixelBuffer& buffer, size_t rowLength, Unit unit) {
    std::vector<uint8_t> packed((kRowPrefixSize + LumoPackBits::PackedRowBound(rowLength, unit)) * buffer.height);
    std::vector<uint8_t> row(rowLength);
    uint8_t* out = packed.data();
    for (int y = 0; y < buffer.height; ++y) {
        EncodeRow(buffer, y, row);
        const uint8_t* in = row.data();
        uint8_t* const prefix = out;
        out += kRowPrefixSize;
        StoreBigEndian(prefix, static_cast<uint16_t>(LumoPackBits::PackRow(in, out, rowLength, unit)));
    }
    packed.resize(out - packed.data());
    return packed;
}

void UnpackRows(std::span<const uint8_t> packed, const LumoWorldRecordHeader& header, LumoGfxWorld& world) {
    const LumoPixelLock lock(world);
    const LumoPixelBuffer buffer = lock.GetBuffer();
    if (!buffer.pixels || buffer.depth != header.depth || buffer.width < header.width || buffer.height < header.height)
        throw LumoError(LumoErrorCode::BadFormat);

    for (int y = 0; y < header.height; ++y) {
        if (packed.size() < kRowPrefixSize) throw LumoError(LumoErrorCode::BadFormat);
        const size_t length = LoadBigEndian<uint16_t>(packed.data());
        packed = packed.subspan(kRowPrefixSize);

        const uint8_t* in = packed.data();
        uint8_t* out = buffer.GetRow(y);
        if (length > packed.size() || !LumoPackBits::UnpackRow(in, out, length, header.rowLength, Unit{header.unit}))
            throw LumoError(LumoErrorCode::BadFormat);
        DecodeRow(buffer.GetRow(y), header.width, header.depth);
        // The next row begins where the unpacker stopped, whatever this one's length said.
        packed = packed.subspan(in - packed.data());
    }
}

/// Brings one record into a world, by way of a temporary pixmap when the stored pixels are not those it should hold.
class RecordReader {
public:
    explicit RecordReader(LumoGfxWorld& world) : world_(world) {}

    void Read(LumoStream& stream) {
        header_.ReadShape(stream);
        CheckShape(header_);
        const LumoWorldFlags flags = world_.GetWorldFlags();
        const bool isNative =
            (header_.depth == 1 && (flags & kWorldOneBit)) || (header_.depth == 4 && (flags & kWorldFourBit));
        depth_ = world_.NormalizeDepth(!isNative && LumoLoadAtScreenDepth ? screenDepth_ : header_.depth);

        const LumoScopedValue layout(LumoUse565, ChooseLayout());
        header_.ReadKeyAndPalette(stream);
        stored_ = header_.palette.get();
        const std::vector<uint8_t> packed = stream.ReadBytes(stream.ReadULong());
        if (packed.size() < LeastPackedSize(header_)) throw LumoError(LumoErrorCode::BadFormat);

        // A kind that cannot take the stored depth as it is has to convert, whatever the palettes say.
        const bool inPlace = isNative || (ChoosePalettes() && world_.NormalizeDepth(header_.depth) == header_.depth);
        if (!inPlace && !keepPalette_) depth_ = world_.NormalizeDepth(screenDepth_);
        const std::optional<LumoRGBColor> key = ConvertKey();
        if (inPlace) return Unpack(packed, world_, key);

        LumoTempPixmapWorld temporary;
        temporary.SetPalette(stored_);
        Unpack(packed, temporary, key);
        world_.Create(header_.width, header_.height, &temporary, key, depth_);
    }

private:
    /// Whether 16-bit pixels are to be 5-6-5.
    bool ChooseLayout() const {
        if (depth_ != 16) return LumoUse565;
        if (!world_.SupportsFormat(LumoPixelFormat::Rgb565)) return false;
        return LumoUse565 || !world_.SupportsFormat(LumoPixelFormat::Rgb555);
    }

    /// Settles the palette of the world and that of its key. Returns whether the stored pixels need no conversion.
    bool ChoosePalettes() {
        if (stored_ && keepPalette_) {
            LumoPalette& shared = stored_->FindIdenticalRegistered();
            const bool fits = header_.depth == depth_ && shared.Equals(*stored_);
            keyPalette_ = fits ? stored_ : &shared;
            if (keyPalette_ == stored_) LumoPalette::Keep(std::move(header_.palette));
            world_.SetPalette(keyPalette_);
            return fits;
        }
        if (!stored_ && header_.depth == screenDepth_) return true;

        keyPalette_ = &screenColors_.emplace();
        GetScreenDevice().GetPaletteDriver().GetPalette(*keyPalette_);
        const bool fits = stored_ && header_.depth == depth_ && keyPalette_->Equals(*stored_);
        if (fits || !stored_) world_.SetPalette(nullptr);
        return fits;
    }

    /// The colour that the stored key has once the picture is converted.
    std::optional<LumoRGBColor> ConvertKey() const {
        if (!header_.hasKey) return std::nullopt;
        LumoRGBColor color = header_.keyColor;
        const uint32_t value =
            header_.keyForm == 0 ? LumoColorToPixelValue(color, stored_, header_.depth) : header_.keyValue;
        LumoConvertPixelValue(value, stored_, keyPalette_, header_.depth, depth_, &color);
        return color;
    }

    /// Goes through a draw port, which lends pixels to the kinds that have none of their own.
    void Unpack(std::span<const uint8_t> packed, LumoGfxWorld& target, std::optional<LumoRGBColor> key) const {
        target.Create(header_.width, header_.height, nullptr, key, header_.depth);
        LumoWinDrawPort port(target);
        port.Lock();
        UnpackRows(packed, header_, *port.GetWorld());
        port.Unlock();
    }

    LumoGfxWorld& world_;
    const int screenDepth_ = GetScreenDevice().GetDepth();
    const bool keepPalette_ = LumoLoadPaletteMode == LumoPaletteMode::KeepStored;
    LumoWorldRecordHeader header_;
    int depth_ = 0;                      ///< That the world is to have.
    LumoPalette* stored_ = nullptr;      ///< The record's palette, also once the registry has it.
    LumoPalette* keyPalette_ = nullptr;  ///< The palette that the key is converted to.
    std::optional<LumoPalette> screenColors_;
};

/// The palette to store with an indexed world: its own, or else the screen's; none when neither has colours.
std::unique_ptr<LumoPalette> PaletteToStore(const LumoPalette* own) {
    auto palette = std::make_unique<LumoPalette>();
    if (own && own->GetCount() != 0)
        palette->CopyFrom(*own);
    else
        GetScreenDevice().GetPaletteDriver().GetPalette(*palette);
    return palette->GetCount() != 0 ? std::move(palette) : nullptr;
}

}  // namespace

void LumoGfxWorld::Read(LumoStream& stream) { RecordReader(*this).Read(stream); }

void LumoGfxWorld::Write(LumoStream& stream) {
    const LumoPixelLock lock(*this);
    const LumoPixelBuffer buffer = lock.GetBuffer();
    if (!buffer.pixels || !IsStorable(buffer.width, buffer.height, buffer.depth))
        throw LumoError(LumoErrorCode::BadFormat);
    const LumoScopedValue layout(LumoUse565, Is565());
    const Unit unit = buffer.depth == 32 ? Unit::Bits32 : buffer.depth == 16 ? Unit::Bits16 : Unit::Bits8;

    LumoWorldRecordHeader header;
    header.width = static_cast<int16_t>(buffer.width);
    header.height = static_cast<int16_t>(buffer.height);
    header.depth = static_cast<int16_t>(buffer.depth);
    header.unit = static_cast<uint8_t>(unit);
    header.rowLength = static_cast<int16_t>(RowLength(buffer.width, buffer.depth));
    if (std::optional<LumoRGBColor> key = GetKeyColor()) {
        header.hasKey = true;
        header.keyValue = LumoColorToPixelValue(*key, palette_, buffer.depth);
    }
    if (buffer.depth <= 8) header.palette = PaletteToStore(palette_);

    const std::vector<uint8_t> packed = PackRows(buffer, header.rowLength, unit);
    header.Write(stream);
    stream.WriteULong(static_cast<uint32_t>(packed.size())).WriteBytes(packed);
}
