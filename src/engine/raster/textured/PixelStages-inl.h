// Compiled once for each instruction set, hence the guard that toggles.
#if defined(PADDOCK_TEXTURED_PIXEL_STAGES_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef PADDOCK_TEXTURED_PIXEL_STAGES_INL_H
#undef PADDOCK_TEXTURED_PIXEL_STAGES_INL_H
#else
#define PADDOCK_TEXTURED_PIXEL_STAGES_INL_H
#endif

#include <array>
#include <bit>
#include <cassert>
#include <type_traits>
#include <utility>

#include "engine/raster/textured/PixelFormats-inl.h"

HWY_BEFORE_NAMESPACE();
namespace textured::HWY_NAMESPACE {

/// Which pixel of its span each lane holds.
TEXTURED_STAGE Words GetPositions(int first) { return hn::Iota(kWords, 0) + Splat(static_cast<uint32_t>(first)); }

/// The sums of a texel column or row at each pixel, before their fraction bits are shifted out.
HWY_INLINE Words SumBlocks(const TexturedSpans::Ramps* block, int span, Words inBlock) {
    Words values = Splat(block[0].values[span]);
    Words steps = Splat(block[0].steps[span]);
    if constexpr (kLanes > TexturedSpans::kBlock) {
        const Mask inFirstBlock = hn::FirstN(kWords, TexturedSpans::kBlock);
        values = hn::IfThenElse(inFirstBlock, values, Splat(block[1].values[span]));
        steps = hn::IfThenElse(inFirstBlock, steps, Splat(block[1].steps[span]));
    }
    return values + steps * inBlock;
}

/// The texel column or row of each pixel, wrapped into the texture.
HWY_INLINE Words SampleBlocks(const TexturedSpans::Ramps* block, int span, Words inBlock, Words mask) {
    return hn::BitCast(kWords, hn::ShiftRight<kTexelBits>(AsSigned(SumBlocks(block, span, inBlock)))) & mask;
}

/// How the span fillers put a texel's row and column together into its index. A texture's sides are powers of two of
/// at most 2^15 texels, so a row shift is at most 15, below `kTexelBits`: the arithmetic shift that drops a row's
/// fraction bits can stop short by the row shift and leave the row in its place, masked there, which is the same index
/// for one shift fewer. On Zen 3, the 8-bit Gouraud members were so 1 to 2.5% quicker at 128 bits, and at 256 bits
/// within 0.5% either way. The other Gouraud members, placed so at 128 bits together with the two vectors of a short
/// span written out (see `FillSpan`), were 2 to 4.5% quicker at 50 pixels, 2% for the mesh and up to 4% at 2,048 and
/// 20,000; placed so without it, from 2% quicker to 1.5% slower at 50 pixels. Plain members see `kPlacesEachSpan`.
struct TexelPlacing {
    explicit TexelPlacing(const Texture& texture)
        : columnMask(texture.uMask),
          rowMask(texture.vMask << texture.rowShift),
          rowFractionBits(kTexelBits - texture.rowShift) {
        assert(texture.rowShift >= 0 && texture.rowShift <= kTexelBits && texture.vMask < (1u << 15));
    }

    uint32_t columnMask, rowMask;
    int rowFractionBits;  ///< What a row's sum is shifted down by.
};

/// A `TexelPlacing` with its masks in every lane, for a span filler that keeps them through all its spans. A filler
/// has more vectors to hold than registers, and a vector that it keeps in memory is a single operand, where a word
/// there takes two instructions to broadcast unless a broadcast from memory is a single load.
struct TexelMasks {
    explicit TexelMasks(const TexelPlacing& placing)
        : columns(Splat(placing.columnMask)), rows(Splat(placing.rowMask)), rowFractionBits(placing.rowFractionBits) {}

    Words columns, rows;
    int rowFractionBits;
};

/// The masks that a span filler keeps; or, where it keeps none, made anew.
HWY_INLINE TexelMasks GetTexelMasks(const TexelMasks& kept) { return kept; }
HWY_INLINE TexelMasks GetTexelMasks(const TexelPlacing& placing) { return TexelMasks(placing); }

/// Where in the texture the span's positions fall, with the masks of a `TexelPlacing`. The first of them lies in the
/// stretch's block `block`. With `maskInMemory`, the mask of a lane's place in its block is read as `SplatInMemory`
/// gives it.
template <bool maskInMemory = false>
TEXTURED_STAGE Words PlaceTexels(const TexelMasks& masks, const TexturedSpans& spans, int span, unsigned block,
                                 Words positions) {
    constexpr uint32_t kInBlock = TexturedSpans::kBlock - 1;
    const Words inBlock = positions & (maskInMemory ? SplatInMemory<kInBlock>::Get() : Splat(kInBlock));
    const Words columns = SampleBlocks(&spans.texelColumns[block], span, inBlock, masks.columns);
    const Words rowSums = SumBlocks(&spans.texelRows[block], span, inBlock);
    const Words rows = hn::BitCast(kWords, hn::ShiftRightSame(AsSigned(rowSums), masks.rowFractionBits)) & masks.rows;
    return rows | columns;
}

/// Where in the texture the span's positions fall, with its rows shifted into place. The first of them lies in the
/// stretch's block `block`.
TEXTURED_STAGE Words LocateTexels(const Texture& texture, Words columnMask, Words rowMask, const TexturedSpans& spans,
                                  int span, unsigned block, Words positions) {
    const Words inBlock = positions & Splat(TexturedSpans::kBlock - 1);
    const Words columns = SampleBlocks(&spans.texelColumns[block], span, inBlock, columnMask);
    const Words rows = SampleBlocks(&spans.texelRows[block], span, inBlock, rowMask);
    return hn::ShiftLeftSame(rows, texture.rowShift) | columns;
}

/// Locates the texels of a span's vectors one after another. Where a block holds several vectors and a broadcast is no
/// single load, a vector that follows the one before it in the same block can add a stride to that one's sums, which
/// the wrapping sums make the same as sampling the block anew. It is asked with `mayWalk`, measured on Zen 3 at 128
/// bits: walking made the Gouraud members 5 to 7% quicker, but plain members and members that blend 1 to 3% slower.
template <bool mayWalk>
class TexelWalk {
public:
    /// With the texture's masks read anew, as a filler does where a broadcast from memory is a single load.
    TEXTURED_STAGE Words Locate(const Texture& texture, const TexturedSpans& spans, int span, int start, int i,
                                Words positions) {
        static_assert(!kWalks);
        const unsigned block = static_cast<unsigned>(i - start) / TexturedSpans::kBlock;
        return LocateTexels(texture, Splat(texture.uMask), Splat(texture.vMask), spans, span, block, positions);
    }
    TEXTURED_STAGE Words Locate(const TexelMasks& masks, const TexturedSpans& spans, int span, int start, int i,
                                Words positions) {
        const unsigned block = static_cast<unsigned>(i - start) / TexturedSpans::kBlock;
        if constexpr (kWalks) {
            if (i != next_ || (i - start) % TexturedSpans::kBlock == 0) {
                const Words inBlock = positions & Splat(TexturedSpans::kBlock - 1);
                Start(columns_, spans.texelColumns[block], span, inBlock);
                Start(rows_, spans.texelRows[block], span, inBlock);
            } else {
                columns_.sums += columns_.stride;
                rows_.sums += rows_.stride;
            }
            next_ = i + kLanes;
            const Words rows = hn::BitCast(kWords, hn::ShiftRightSame(AsSigned(rows_.sums), masks.rowFractionBits));
            return (rows & masks.rows) | Wrap(columns_.sums, masks.columns);
        } else {
            return PlaceTexels(masks, spans, span, block, positions);
        }
    }

private:
    static constexpr bool kWalks = mayWalk && !kBroadcastsLoads && kLanes < TexturedSpans::kBlock;

    struct Walk {
        Words sums;
        Words stride;
    };

    static TEXTURED_STAGE void Start(Walk& walk, const TexturedSpans::Ramps& block, int span, Words inBlock) {
        const Words steps = Splat(block.steps[span]);
        walk = {Splat(block.values[span]) + steps * inBlock, steps * Splat(kLanes)};
    }
    static TEXTURED_STAGE Words Wrap(Words sums, Words mask) {
        return hn::BitCast(kWords, hn::ShiftRight<kTexelBits>(AsSigned(sums))) & mask;
    }

    int next_ = -1;
    Walk columns_{}, rows_{};
};

TEXTURED_STAGE Mask TestCoverage(Words positions, int count) {
    return Below(positions, Splat(static_cast<uint32_t>(count)));
}

TEXTURED_STAGE Mask TestKey(Mask drawn, Words texels, uint32_t key) { return hn::AndNot(texels == Splat(key), drawn); }

/// The ramps that a member samples at every pixel of a span, its depth and its light levels, at the current vector of
/// positions. Where a broadcast from memory is a single load, sampling anew at each vector costs least; without, two
/// registers a ramp do, with an add, or a shift and an add, in place of the multiply. Sums wrap, so both give the same
/// values. On Zen 3 at 128 bits, each value and step of a short span read as its lane of the aligned vector of four
/// spans, by one shuffle from memory where a broadcast takes a load and a shuffle, made 50-pixel Gouraud triangles 9 to
/// 17% slower, whether the lane was chosen by a branch or by a span loop unrolled four times; read as the first lane of
/// an unaligned vector, 12% slower: the 16-byte loads, not the choice, cost.
class SampledRamps {
public:
    TEXTURED_STAGE SampledRamps(const TexturedSpans& spans, int span, Words positions)
        : spans_(spans), span_(span), positions_(positions) {}

    TEXTURED_STAGE Words Get(Quantity quantity) const { return Sample(spans_.ramps[quantity][span_], positions_); }
    TEXTURED_STAGE void Advance() { positions_ += Splat(kLanes); }

private:
    const TexturedSpans& spans_;
    int span_;
    Words positions_;
};

/// Whether a span's ramps are sampled at each vector.
template <class Ramps>
inline constexpr bool kIsSampled = std::is_same_v<Ramps, SampledRamps>;

template <bool depth, bool levels>
class WalkedRamps {
public:
    TEXTURED_STAGE WalkedRamps(const TexturedSpans& spans, int span, Words positions) {
        ForEach([&](Walk& walk, size_t quantity) {
            const Ramp ramp = spans.ramps[quantity][span];
            const Words steps = Splat(ramp.step);
            walk = {Splat(ramp.value) + steps * positions, kKeepsSteps ? steps : hn::ShiftLeft<kLaneBits>(steps)};
        });
    }

    TEXTURED_STAGE Words Get(Quantity quantity) const {
        return quantity == kZ ? z_.values : levels_[quantity - kLight].values;
    }
    TEXTURED_STAGE void Advance() {
        ForEach([](Walk& walk, size_t) {
            walk.values += kKeepsSteps ? hn::ShiftLeft<kLaneBits>(walk.increment) : walk.increment;
        });
    }

private:
    static constexpr size_t kLevels = levels ? kLightChannels : 0;

    static constexpr int kLaneBits = std::countr_zero(static_cast<unsigned>(kLanes));
    static_assert(std::has_single_bit(static_cast<unsigned>(kLanes)));
    /// Whether a walk keeps its ramp's steps, and shifts them into its stride at each vector, rather than keep the
    /// stride. On Zen 3 at 128 bits, that made 50-pixel Gouraud triangles 1 to 3% quicker and 2,048-pixel ones 1 to 2%,
    /// but plain members, which walk only their depth, up to 4% slower.
    static constexpr bool kKeepsSteps = levels;

    struct Walk {
        Words values;
        Words increment;  ///< The steps or the stride.
    };

    /// Visits each walk with its `Quantity`, unrolled, so that the walks can stay in registers.
    template <class Visit>
    TEXTURED_STAGE void ForEach(const Visit& visit) {
        if constexpr (depth) visit(z_, kZ);
        const auto visitLevels = [&]<size_t... channels>(std::index_sequence<channels...>) {
            (visit(levels_[channels], kLight + channels), ...);
        };
        visitLevels(std::make_index_sequence<kLevels>());
    }

    Walk z_;
    std::array<Walk, kLevels> levels_;
};

/// Whether a member that walks its ramps samples them instead on a span of at most `GetSampledSpan` pixels, where
/// setting the walks up costs a multiply a ramp, as a sample does, and their registers are held for little. Measured on
/// Zen 3 at 128 bits, spans of up to two vectors so sampled made 50-pixel Gouraud triangles 2 to 7% quicker and left
/// longer ones within 1.3% either way; plain members, which walk only their depth, were up to 5% slower. Opaque 32-bit
/// members, whose walked spans light their red on top, sample only spans of one vector: at 128 bits that made their
/// 50-pixel Gouraud triangles 3 to 4% quicker and the mesh about 2%, and left 2,048-pixel ones within 3% either way,
/// while those that blend, sampled so, were up to 3% slower at 50 pixels.
template <bool levels>
inline constexpr bool kSamplesShortSpans = !kBroadcastsLoads && levels;
constexpr int GetSampledSpan(TexturedMember member) {
    const bool opaque32 = member.format == TexturedFormat::Rgb32 && member.transparency != TexturedTransparency::Blend;
    return opaque32 ? kLanes : 2 * kLanes;
}

template <bool depth, bool levels>
using PixelRamps = std::conditional_t<kBroadcastsLoads, SampledRamps, WalkedRamps<depth, levels>>;

TEXTURED_STAGE Words GetDepths(Words z) { return hn::ShiftRight<kDepthToEntryShift>(z); }

/// A pixel must be strictly nearer than the z-buffer's.
TEXTURED_STAGE Mask TestDepth(Mask drawn, Words z, const uint16_t* entries) {
    return hn::And(drawn, Below(GetDepths(z), LoadWidened(entries)));
}

/// Whatever is drawn, transparent or not, leaves its depth.
TEXTURED_STAGE void StoreDepth(Mask drawn, Words z, uint16_t* entries) {
    StoreWhere(drawn, GetDepths(z), LoadWidened(entries), entries);
}

/// Full light is one short of the divisor, so even white darkens by a step.
template <int channelBits>
TEXTURED_STAGE Colors Modulate(Colors colors, Colors levels) {
    return {hn::ShiftRight<channelBits>(colors.red * levels.red),
            hn::ShiftRight<channelBits>(colors.green * levels.green),
            hn::ShiftRight<channelBits>(colors.blue * levels.blue)};
}

template <int channelBits>
TEXTURED_STAGE Colors AddSaturated(Colors colors, Colors levels) {
    const Words full = Splat((1u << channelBits) - 1);
    Words red = colors.red + levels.red;
    // A sum has 16 bits, which only a red that carries a top byte can overflow.
    if constexpr (channelBits == ChannelBits(TexturedFormat::Rgb32)) red = Field<0, 16>(red);
    return {hn::Min(red, full), hn::Min(colors.green + levels.green, full), hn::Min(colors.blue + levels.blue, full)};
}

TEXTURED_STAGE Colors Mix(Colors own, Colors other, const MixWeights& weights) {
    constexpr int kShift = MixWeights::kFractionBits;
    const Words ownWeight = Splat(weights.own);
    const Words otherWeight = Splat(weights.other);
    return {hn::ShiftRight<kShift>(own.red * ownWeight + other.red * otherWeight),
            hn::ShiftRight<kShift>(own.green * ownWeight + other.green * otherWeight),
            hn::ShiftRight<kShift>(own.blue * ownWeight + other.blue * otherWeight)};
}

TEXTURED_STAGE Colors Fog(const TexturedSpanContext& context, Colors colors) {
    return Mix(colors, {Splat(context.fogRed), Splat(context.fogGreen), Splat(context.fogBlue)}, context.fog);
}

TEXTURED_STAGE Colors Mean(Colors a, Colors b) {
    return {hn::ShiftRight<1>(a.red + b.red), hn::ShiftRight<1>(a.green + b.green), hn::ShiftRight<1>(a.blue + b.blue)};
}

TEXTURED_STAGE Words MaskedMean(Words a, Words b, uint32_t mask) {
    return hn::ShiftRight<1>((a & Splat(mask)) + (b & Splat(mask)));
}

/// The diffuse or the specular levels, from the channel `red` on, at the current positions of `ramps`.
template <TexturedLighting lighting, LightChannel red, class Ramps>
TEXTURED_STAGE Colors GetLevels(const TexturedSpanContext& context, const Ramps& ramps) {
    if constexpr (lighting == TexturedLighting::Gouraud) {
        const auto level = [&ramps](int channel) {
            return hn::ShiftRight<kLevelBits>(ramps.Get(static_cast<Quantity>(kLight + channel)));
        };
        return {level(red), level(red + 1), level(red + 2)};
    } else {
        return {Splat(context.flatLight[red]), Splat(context.flatLight[red + 1]), Splat(context.flatLight[red + 2])};
    }
}

template <int channelBits, TexturedLighting lighting, class Ramps>
TEXTURED_STAGE Colors Illuminate(const TexturedSpanContext& context, const Ramps& ramps, Colors colors) {
    using enum TexturedLighting;
    if constexpr (lighting != Flat && lighting != FlatSpec)
        colors = Modulate<channelBits>(colors, GetLevels<lighting, kDiffuseRed>(context, ramps));
    if constexpr (lighting != Flat && lighting != FlatDiff)
        colors = AddSaturated<channelBits>(colors, GetLevels<lighting, kSpecularRed>(context, ramps));
    return colors;
}

// 5-bit channels, of 16-bit pixels and of an 8-bit target's palette, leave room to multiply them in 16-bit lanes, two
// to each word, which is quicker where `kMultiplies16BitLanes`. The stages that do are templates of the lanes' tag,
// `WordsTag`, so that they are compiled only where they are called: the scalar target has no vector of two 16-bit
// lanes.

/// Gouraud light on channels that `UnpackToTop` gave, in the upper 16 bits of each word, where a ramp keeps its level:
/// a channel at the top of a 16-bit lane times the level is a multiply-high, and the specular sum saturates there.
/// `onTop` leaves the lit channels there, above 16 bits of no meaning, which the minimum keeps within a channel's bits.
template <int channelBits, bool onTop = false, class Ramps, class Wide = WordsTag>
TEXTURED_STAGE Colors IlluminateIn16BitLanes(const Ramps& ramps, Colors colors) {
    constexpr hn::Repartition<uint16_t, Wide> kNarrow;
    const auto full = hn::Set(kNarrow, (1u << channelBits) - 1);
    const auto light = [&](Words channel, int diffuse) {
        const auto ramp = [&](int quantity) {
            return hn::BitCast(kNarrow, ramps.Get(static_cast<Quantity>(quantity)));
        };
        const auto lit = hn::MulHigh(hn::BitCast(kNarrow, channel), ramp(int{kLight} + diffuse));
        const auto sum = hn::SaturatedAdd(lit, ramp(int{kLight} + int{kSpecularRed} + diffuse));
        const Words top = hn::BitCast(kWords, hn::Min(sum, full));
        return onTop ? top : hn::ShiftRight<16>(top);
    };
    return {light(colors.red, kDiffuseRed), light(colors.green, kDiffuseGreen), light(colors.blue, kDiffuseBlue)};
}

/// Gouraud light on the red of 32-bit pixels, as `Illuminate` gives it, where the red lies: in the upper 16 bits of
/// each word, with the top byte that it carries. Those 16 bits times a level, which has 8 bits above its fraction, fit
/// 24: the multiply-high by the level a byte up keeps bits 8 to 23, as the 32-bit product shifted down by 8 does, and
/// the specular level added to them stays below 2^16, so that neither wraps. Six instructions in place of eight, one
/// of them a 32-bit multiply: on Zen 3, over three sets of runs, 32-bit Gouraud triangles of 2,048 and 20,000 pixels
/// were 1 to 4.5% quicker at 128 bits; at 256 bits the mesh was 3 to 5% quicker, and the other 32-bit Gouraud rows
/// from as quick to 3% quicker.
/// `onTop` leaves the lit red there, as `IlluminateIn16BitLanes` leaves its channels.
template <bool onTop = false, class Ramps, class Wide = WordsTag>
TEXTURED_STAGE Words IlluminateRedOnTop(const Ramps& ramps, Words pixels) {
    constexpr hn::Repartition<uint16_t, Wide> kNarrow;
    constexpr int kChannelBits = ChannelBits(TexturedFormat::Rgb32);
    const auto ramp = [&](LightChannel channel) { return ramps.Get(static_cast<Quantity>(int{kLight} + channel)); };
    const Words diffuse = hn::ShiftLeft<kLevelBits + kChannelBits>(hn::ShiftRight<kLevelBits>(ramp(kDiffuseRed)));
    const auto lit = hn::MulHigh(hn::BitCast(kNarrow, pixels), hn::BitCast(kNarrow, diffuse));
    const auto sum = lit + hn::BitCast(kNarrow, ramp(kSpecularRed));
    const auto full = hn::Set(kNarrow, (1u << kChannelBits) - 1);
    const Words top = hn::BitCast(kWords, hn::Min(sum, full));
    return onTop ? top : hn::ShiftRight<16>(top);
}

/// As `Mix`, for channels and wholes whose shares and unit fit 16 bits and whose sums of both products stay below 2^16,
/// as 5-bit channels with the blend's whole of 15 and 8-bit ones with 256 do: each channel's two products are summed
/// in one multiply of 16-bit pairs, and the sum is multiplied by the unit, of which the upper 16 bits are kept. With
/// `ownOnTop`, own's channels are as `IlluminateIn16BitLanes` leaves them `onTop`, so that a pair is own's upper half
/// beside the other's lower one, and the shares change places to match.
template <bool ownOnTop = false, class Wide = WordsTag>
TEXTURED_STAGE Colors MixIn16BitLanes(Colors own, Colors other, const MixWeights& weights) {
    constexpr hn::Repartition<uint16_t, Wide> kNarrow;
    constexpr hn::Repartition<int16_t, Wide> kSignedNarrow;
    const auto shares = hn::BitCast(kSignedNarrow, Splat(ownOnTop ? std::rotr(weights.shares, 16) : weights.shares));
    const auto unit = hn::BitCast(kNarrow, Splat(weights.unit));
    const auto mix = [&](Words a, Words b) {
        const auto pairs = ownOnTop ? hn::OddEven(hn::BitCast(kSignedNarrow, a), hn::BitCast(kSignedNarrow, b))
                                    : hn::BitCast(kSignedNarrow, a | hn::ShiftLeft<16>(b));
        // The products may be spread over both sums, in any order of lanes, until they are brought together.
        auto rest = hn::Zero(kSignedWords);
        const auto part = hn::ReorderWidenMulAccumulate(kSignedWords, pairs, shares, hn::Zero(kSignedWords), rest);
        const auto sum = hn::RearrangeToOddPlusEven(part, rest);
        return hn::BitCast(kWords, hn::MulHigh(hn::BitCast(kNarrow, sum), unit));
    };
    return {mix(own.red, other.red), mix(own.green, other.green), mix(own.blue, other.blue)};
}

/// Whether a member lights and blends in 16-bit lanes.
template <TexturedMember member>
inline constexpr bool kIn16BitLanes = kMultiplies16BitLanes && (ChannelBits(member.format) == 5);

/// Whether a member blends the green and blue of 32-bit pixels as `MixIn16BitLanes` blends 5-bit channels: the shares
/// and unit of a whole of 256 fit 16 bits too, and the sums of both products of 8-bit channels stay below 2^16. Red,
/// which carries the top byte of the pixel behind, is blended in 32 bits. On Zen 3, 32-bit Gouraud triangles that
/// blend were so 1 to 1.6% quicker at 128 bits and 2.5 to 3% at 2,048 and 20,000 pixels at 256 bits.
template <TexturedMember member>
inline constexpr bool kMixesBytesIn16BitLanes = kMultiplies16BitLanes && (member.format == TexturedFormat::Rgb32) &&
                                                (member.transparency == TexturedTransparency::Blend);

template <TexturedMember member>
inline constexpr bool kHalfOnPixels =
    (member.transparency == TexturedTransparency::Half) && PixelFormat<member.format>::kHalfMask != 0;

/// Whether the lit colours go into the inverse cube as `IlluminateIn16BitLanes` leaves them `onTop`, since no stage
/// follows the light: two shifts fewer a vector, on Zen 3 up to 1% quicker.
template <TexturedMember member>
inline constexpr bool kCellsOnTop = (member.format == TexturedFormat::Indexed8) && kIn16BitLanes<member> &&
                                    (member.lighting == TexturedLighting::Gouraud) &&
                                    (member.transparency == TexturedTransparency::Opaque) && !member.fog;

/// Whether the lit channels of a 16- or 32-bit pixel are packed as `IlluminateIn16BitLanes` leaves them `onTop`, since
/// no stage follows the light: a shift a channel in place of two. On Zen 3, 16-bit Gouraud triangles were so 1 to 3%
/// quicker at 128 bits and 1 to 2% at 256 bits; 32-bit ones, whose red gives way to the others' lower halves in one
/// blend, 3 to 4% at 2,048 and 20,000 pixels and about 1% at 50 at 128 bits, and 1 to 2.4% at 256 bits.
template <TexturedMember member>
inline constexpr bool kPacksOnTop = (member.format != TexturedFormat::Indexed8) && kMultiplies16BitLanes &&
                                    (member.lighting == TexturedLighting::Gouraud) && !member.fog &&
                                    (member.transparency == TexturedTransparency::Opaque || kHalfOnPixels<member>);

/// Where no stage needs its channels a texel stays whole, with its own palette index or all six bits of its green.
template <TexturedMember member>
inline constexpr bool kNeedsChannels = member.lighting != TexturedLighting::Flat ||
                                       member.transparency == TexturedTransparency::Blend || member.fog ||
                                       (member.transparency == TexturedTransparency::Half && !kHalfOnPixels<member>);

/// An 8-bit texel that is only wanted for its colour is fetched with its palette entry.
template <TexturedMember member>
inline constexpr bool kFetchesEntries = (member.format == TexturedFormat::Indexed8) && kNeedsChannels<member> &&
                                        !member.key;

/// The texels at `indices`; or their palette entries, where the member fetches those.
template <TexturedMember member>
TEXTURED_STAGE Words FetchTexels(const TexturedSpanContext& context, Words indices) {
    using Format = PixelFormat<member.format>;
    if constexpr (kFetchesEntries<member>) {
        return Format::FetchEntries(context.target, context.texture, indices);
    } else {
        return LookUp(static_cast<const typename Format::Pixel*>(context.texture.texels), indices);
    }
}

/// The colours of the texels that `FetchTexels` gave; or, `toTop`, each channel in the top bits of its lane.
template <TexturedMember member, bool toTop>
TEXTURED_STAGE Colors UnpackTexels(const Target& target, Words texels) {
    using Format = PixelFormat<member.format>;
    if constexpr (kFetchesEntries<member>)
        return toTop ? Format::EntriesToTop(texels) : Format::FromEntries(texels);
    else
        return toTop ? Format::UnpackToTop(target, texels) : Format::Unpack(target, texels);
}

/// The colours that a member makes of its texels (their palette entries, where it fetches those) and of the pixels
/// behind them, which are also at `stored`.
///
/// Fog comes after the blend and before the half mix: it tints what shows through a blended polygon, but not what shows
/// through a half-transparent one.
template <TexturedMember member, class Ramps>
TEXTURED_STAGE Colors ShadeColors(const TexturedSpanContext& context, const Ramps& ramps, Words texels, Words behind,
                                  const typename PixelFormat<member.format>::Pixel* stored) {
    using enum TexturedTransparency;
    using Format = PixelFormat<member.format>;
    constexpr TexturedTransparency transparency = member.transparency;

    constexpr int kChannelBits = ChannelBits(member.format);

    // Where the blend follows, channels that are lit in 16-bit lanes make pairs with those behind as they are. Of a
    // 32-bit pixel, that is green and blue; its red is lit on top only to be packed.
    constexpr bool kLitOnTop = kMultiplies16BitLanes && member.lighting == TexturedLighting::Gouraud &&
                               ((kIn16BitLanes<member> && (transparency == Blend || kCellsOnTop<member>)) ||
                                kPacksOnTop<member> || kMixesBytesIn16BitLanes<member>);
    Colors colors;
    if constexpr (kIn16BitLanes<member> && member.lighting == TexturedLighting::Gouraud) {
        colors =
            IlluminateIn16BitLanes<kChannelBits, kLitOnTop>(ramps, UnpackTexels<member, true>(context.target, texels));
    } else if constexpr (kMultiplies16BitLanes && member.format == TexturedFormat::Rgb32 &&
                         member.lighting == TexturedLighting::Gouraud) {
        // A red that carries a top byte fills its 16 bits, so that its level moves up instead. Short spans whose ramps
        // are sampled at each vector, where a broadcast from memory is no single load, keep the 32-bit multiply: lit
        // so, 50-pixel triangles were no quicker on Zen 3 at 128 bits, from 3% slower to as quick from one run to the
        // next.
        const Colors top = UnpackTexels<member, true>(context.target, texels);
        colors = IlluminateIn16BitLanes<kChannelBits, kLitOnTop>(ramps, top);
        if constexpr (kSamplesShortSpans<true> && std::is_same_v<Ramps, SampledRamps>) {
            colors.red = Illuminate<kChannelBits, member.lighting>(context, ramps, {top.red, top.red, top.red}).red;
            if constexpr (kPacksOnTop<member>) colors.red = hn::ShiftLeft<16>(colors.red);
        } else {
            colors.red = IlluminateRedOnTop<kPacksOnTop<member>>(ramps, texels);
        }
    } else {
        colors = Illuminate<kChannelBits, member.lighting>(context, ramps,
                                                           UnpackTexels<member, false>(context.target, texels));
    }
    if constexpr (transparency == Blend) {
        const Colors behindColors = Format::UnpackStored(context.target, behind, stored);
        if constexpr (kIn16BitLanes<member>) {
            colors = MixIn16BitLanes<kLitOnTop>(colors, behindColors, context.blend);
        } else if constexpr (kMixesBytesIn16BitLanes<member>) {
            const Words red = Mix(colors, behindColors, context.blend).red;
            colors = MixIn16BitLanes<kLitOnTop>(colors, behindColors, context.blend);
            colors.red = red;
        } else {
            colors = Mix(colors, behindColors, context.blend);
        }
    }
    if constexpr (member.fog) colors = Fog(context, colors);
    if constexpr (transparency == Half && !kHalfOnPixels<member>)
        colors = Mean(colors, Format::UnpackStored(context.target, behind, stored));
    return colors;
}

/// The pixels that a member makes of its texels and of the pixels behind them.
template <TexturedMember member, class Ramps>
TEXTURED_STAGE Words Shade(const TexturedSpanContext& context, const Ramps& ramps, Words texels, Words behind,
                           const typename PixelFormat<member.format>::Pixel* stored) {
    using Format = PixelFormat<member.format>;
    Words pixels = texels;
    if constexpr (kPacksOnTop<member>)
        pixels = Format::PackFromTop(ShadeColors<member>(context, ramps, texels, behind, stored));
    else if constexpr (kNeedsChannels<member>)
        pixels = Format::Pack(context.target, ShadeColors<member>(context, ramps, texels, behind, stored));
    if constexpr (kHalfOnPixels<member>) pixels = MaskedMean(pixels, behind, Format::kHalfMask);
    return pixels;
}

}  // namespace textured::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
