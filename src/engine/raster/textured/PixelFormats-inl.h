// Compiled once for each instruction set, hence the guard that toggles.
#if defined(PADDOCK_TEXTURED_PIXEL_FORMATS_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef PADDOCK_TEXTURED_PIXEL_FORMATS_INL_H
#undef PADDOCK_TEXTURED_PIXEL_FORMATS_INL_H
#else
#define PADDOCK_TEXTURED_PIXEL_FORMATS_INL_H
#endif

#include <limits>

#include "engine/raster/textured/Lanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace textured::HWY_NAMESPACE {

/// A vector of colours, with `ChannelBits` bits in each channel.
struct Colors {
    Words red, green, blue;
};

/// How a format's pixels are taken apart and put together. With a `kHalfMask`, the half mix is done on whole pixels
/// that have lost the lowest bit of each channel; without, channel by channel.
template <TexturedFormat format>
struct PixelFormat;

template <int redShift, int greenShift, uint32_t halfMask>
struct SixteenBitFormat {
    using Pixel = uint16_t;
    static constexpr uint32_t kHalfMask = halfMask;

    static TEXTURED_STAGE Colors Unpack(const Target&, Words pixels) {
        return {Field<redShift, 5>(pixels), Field<greenShift, 5>(pixels), Field<0, 5>(pixels)};
    }
    static TEXTURED_STAGE Words Pack(const Target&, Colors colors) {
        return hn::ShiftLeft<redShift>(colors.red) | hn::ShiftLeft<greenShift>(colors.green) | colors.blue;
    }
    /// Channels in the upper 16 bits of their lanes, above a lower half below 2^5 that the shifts drop.
    static TEXTURED_STAGE Words PackFromTop(Colors colors) {
        return hn::ShiftRight<16 - redShift>(colors.red) | hn::ShiftRight<16 - greenShift>(colors.green) |
               hn::ShiftRight<16>(colors.blue);
    }
    static TEXTURED_STAGE Colors UnpackStored(const Target& target, Words pixels, const Pixel*) {
        return Unpack(target, pixels);
    }
    /// Each channel in the top bits of its lane, the rest clear.
    static TEXTURED_STAGE Colors UnpackToTop(const Target&, Words pixels) {
        constexpr int kToTop = 32 - ChannelBits(TexturedFormat::Rgb565);
        const Words top = Splat(~0u << kToTop);
        return {hn::ShiftLeft<kToTop - redShift>(pixels) & top, hn::ShiftLeft<kToTop - greenShift>(pixels) & top,
                hn::ShiftLeft<kToTop>(pixels)};
    }
};

template <>
struct PixelFormat<TexturedFormat::Rgb565> : SixteenBitFormat<11, 6, 0xF7DE> {};

template <>
struct PixelFormat<TexturedFormat::Rgb555> : SixteenBitFormat<10, 5, 0xFBDE> {};

template <>
struct PixelFormat<TexturedFormat::Indexed8> {
    using Pixel = uint8_t;
    static constexpr uint32_t kHalfMask = 0;

    static const uint32_t* GetPalette(const Target& target) {
        return static_cast<const uint32_t*>(target.indexToColor);
    }
    static const uint8_t* GetCube(const Target& target) { return static_cast<const uint8_t*>(target.inverseCube); }
    /// The 5-5-5 table is the cube spread over the colours that each of its cells covers, so the cube, which is an
    /// eighth of its size and stays in the nearest cache, gives the same index.
    /// With `onTop`, each channel is in the upper 16 bits of its lane, above 16 bits of no meaning, and the cells are
    /// put together there in 16-bit lanes, which saves moving each channel down, and moved down once, or by the reads
    /// of the cube as they take them lane by lane (see `kCellsShift`). Red and green side by side in the halves of each
    /// lane, moved into their places by one multiply of 16-bit pairs, were two instructions fewer for the opaque
    /// Gouraud members but at most 0.6% quicker on Zen 3 at 256 bits, and for those that blend, one fewer, up to 1.5%
    /// slower.
    template <bool onTop = false, class Wide = WordsTag>
    static TEXTURED_STAGE Words GetCells(Colors colors) {
        if constexpr (onTop) {
            constexpr hn::Repartition<uint16_t, Wide> kNarrow;
            const auto even = hn::Set(kNarrow, 0x1E);
            const auto narrow = [&](Words channel) { return hn::BitCast(kNarrow, channel); };
            const auto cells = hn::ShiftLeft<7>(narrow(colors.red) & even) |
                               hn::ShiftLeft<3>(narrow(colors.green) & even) | hn::ShiftRight<1>(narrow(colors.blue));
            if constexpr (kCellsShift<true> == 0) return hn::ShiftRight<16>(hn::BitCast(kWords, cells));
            return hn::BitCast(kWords, cells);
        } else {
            const Words even = Splat(0x1E);
            return hn::ShiftLeft<7>(colors.red & even) | hn::ShiftLeft<3>(colors.green & even) |
                   hn::ShiftRight<1>(colors.blue);
        }
    }
    /// How far `GetCells` leaves the cells above the lower end of their lanes: with `onTop`, where a vector has 128
    /// bits, in their upper 16 bits. At 256 bits, read so, 2,048- and 20,000-pixel opaque Gouraud triangles were 6 to
    /// 8% slower on Zen 3.
    template <bool onTop>
    static constexpr int kCellsShift = (onTop && kLanes == k128BitLanes) ? std::numeric_limits<uint16_t>::digits : 0;
    static TEXTURED_STAGE Colors FromEntries(Words entries) {
        return {Field<0, 5>(entries), Field<8, 5>(entries), Field<16, 5>(entries)};
    }
    /// Each channel of the entries in the top bits of its lane, the rest clear.
    static TEXTURED_STAGE Colors EntriesToTop(Words entries) {
        constexpr int kToTop = 32 - ChannelBits(TexturedFormat::Indexed8);
        const Words top = Splat(~0u << kToTop);
        return {hn::ShiftLeft<kToTop>(entries), hn::ShiftLeft<kToTop - 8>(entries) & top,
                hn::ShiftLeft<kToTop - 16>(entries) & top};
    }
    static TEXTURED_STAGE Colors Unpack(const Target& target, Words pixels) {
        return FromEntries(LookUp(GetPalette(target), pixels));
    }
    static TEXTURED_STAGE Colors UnpackToTop(const Target& target, Words pixels) {
        return EntriesToTop(LookUp(GetPalette(target), pixels));
    }
    /// Pixels that are also at `stored` are read from there, which saves taking the vector apart. For the 8-bit Gouraud
    /// members that blend, on Zen 3 at 256 bits, gathering their entries was 7% slower, reading them a vector ahead
    /// with the texels 10 to 12% slower, and moving each channel to the lower half of its lane with a byte shuffle, in
    /// place of a shift and a mask, 1 to 2% slower.
    static TEXTURED_STAGE Colors UnpackStored(const Target& target, Words, const Pixel* stored) {
        const uint32_t* palette = GetPalette(target);
        return FromEntries(FromLanes([&](int lane) { return palette[stored[lane]]; }));
    }
    /// The palette entries of the texels at `indices`. Every texel is read before any entry, so that the reads of each
    /// table overlap instead of chaining lane by lane: on Zen 3, the opaque Gouraud members 1% quicker at 256 bits and
    /// the others unchanged.
    static TEXTURED_STAGE Words FetchEntries(const Target& target, const Texture& texture, Words indices) {
        const uint32_t* palette = GetPalette(target);
        const auto* texels = static_cast<const uint8_t*>(texture.texels);
        const Lanes lanes(indices);
        uint8_t paletteIndices[kLanes];
#pragma GCC unroll 16
        for (int lane = 0; lane < kLanes; ++lane) paletteIndices[lane] = texels[lanes[lane]];
        return FromLanes([&](int lane) { return palette[paletteIndices[lane]]; });
    }

    /// The cube's bytes for the colours of every lane. With `inserts`, each byte is inserted into the vector as it is
    /// read, rather than put together with the others in a 64-bit register (see `kInsertsCubeBytes`).
    template <bool onTop = false, bool inserts = false>
    static TEXTURED_STAGE Bytes PackBytes(const Target& target, Colors colors) {
        const auto* cube = GetCube(target);
        const Lanes<kCellsShift<onTop>> lanes(GetCells<onTop>(colors));
        if constexpr (inserts) {
            Bytes bytes = hn::Zero(kBytes);
#pragma GCC unroll 16
            for (int lane = 0; lane < kLanes; ++lane) bytes = hn::InsertLane(bytes, lane, cube[lanes[lane]]);
            return bytes;
        } else {
            return FromLanesAsIs([&](int lane) { return cube[lanes[lane]]; });
        }
    }
    /// The cube's bytes for the colours of every lane, as the bytes of one word.
    template <bool onTop = false>
    static TEXTURED_STAGE LaneBytes PackWord(const Target& target, Colors colors) {
        const auto* cube = GetCube(target);
        const Lanes<kCellsShift<onTop>> lanes(GetCells<onTop>(colors));
        LaneBytes bytes = 0;
#pragma GCC unroll 16
        for (int lane = 0; lane < kLanes; ++lane) bytes |= LaneBytes{cube[lanes[lane]]} << (8 * lane);
        return bytes;
    }
    /// Packs the colours of every lane into the pixels at `to`, one by one, which costs less than putting them
    /// together in a vector.
    template <bool onTop = false>
    static TEXTURED_STAGE void StorePacked(const Target& target, Colors colors, Pixel* to) {
        const auto* cube = GetCube(target);
        const Lanes<kCellsShift<onTop>> lanes(GetCells<onTop>(colors));
#pragma GCC unroll 16
        for (int lane = 0; lane < kLanes; ++lane) to[lane] = cube[lanes[lane]];
    }
    static TEXTURED_STAGE Words Pack(const Target& target, Colors colors) {
        return hn::PromoteTo(kWords, PackBytes(target, colors));
    }
};

template <>
struct PixelFormat<TexturedFormat::Rgb32> {
    using Pixel = uint32_t;
    static constexpr uint32_t kHalfMask = 0;

    /// Red is all of the upper 16 bits: the top byte, which the engine keeps at 0, is carried along with it.
    static TEXTURED_STAGE Colors Unpack(const Target&, Words pixels) {
        return {hn::ShiftRight<16>(pixels), Field<8, 8>(pixels), Field<0, 8>(pixels)};
    }
    static TEXTURED_STAGE Words Pack(const Target&, Colors colors) {
        return hn::ShiftLeft<16>(colors.red) | hn::ShiftLeft<8>(colors.green) | colors.blue;
    }
    /// Channels in the upper 16 bits of their lanes, above a lower half below 2^8, which green's and blue's shifts drop
    /// and red's half gives way to theirs.
    template <class Wide = WordsTag>
    static TEXTURED_STAGE Words PackFromTop(Colors colors) {
        constexpr hn::Repartition<uint16_t, Wide> kNarrow;
        const Words lower = hn::ShiftRight<8>(colors.green) | hn::ShiftRight<16>(colors.blue);
        return hn::BitCast(kWords, hn::OddEven(hn::BitCast(kNarrow, colors.red), hn::BitCast(kNarrow, lower)));
    }
    /// Green and blue in the top bits of their lanes, the rest clear; red as `Unpack` gives it.
    static TEXTURED_STAGE Colors UnpackToTop(const Target&, Words pixels) {
        return {hn::ShiftRight<16>(pixels), hn::ShiftLeft<16>(pixels) & Splat(~0u << 24), hn::ShiftLeft<24>(pixels)};
    }
    static TEXTURED_STAGE Colors UnpackStored(const Target& target, Words pixels, const Pixel*) {
        return Unpack(target, pixels);
    }
};

}  // namespace textured::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
