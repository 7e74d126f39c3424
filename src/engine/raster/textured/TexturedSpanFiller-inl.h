// Compiled once for each instruction set, hence the guard that toggles.
#if defined(PADDOCK_TEXTURED_SPAN_FILLER_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef PADDOCK_TEXTURED_SPAN_FILLER_INL_H
#undef PADDOCK_TEXTURED_SPAN_FILLER_INL_H
#else
#define PADDOCK_TEXTURED_SPAN_FILLER_INL_H
#endif

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <utility>

#include "engine/raster/textured/PixelStages-inl.h"

HWY_BEFORE_NAMESPACE();
namespace textured::HWY_NAMESPACE {

/// The Gouraud members of 8-bit targets fetch a vector's texels while the one before it is lit and looked up in the
/// cube: each waits on a chain of table reads, which the two then share. They keep the pixels behind as bytes, since
/// the palette reads them from their row and the cube gives bytes. At 128 bits and 2,048 or 20,000 pixels, fetching
/// two vectors ahead was up to 3% slower, and walking the texel sums of the opaque ones 5% slower. At 256 bits,
/// fetching the first vector of the next span in the last of the one before was 3% slower, and one fetch run through
/// the vectors of all the spans, past the branches that end them, 16% slower. Also at 256 bits, for the opaque ones at
/// 2,048 and 20,000 pixels: holding the light's and the cube's constants in registers through every span, which the
/// compiler makes anew before each, was 2 to 3.5% slower; one place in the loop that fetches every vector, the first
/// painted in the pass after it, 3% slower; two vectors that take turns as the one fetched and the one painted, which
/// saves copying one into the other, 5% slower; and each lane's place in its block as a constant, since a stretch
/// starts on a block, at most 0.6% quicker, and up to 3% slower for those that blend. At 128 bits, where a 50-pixel
/// triangle's spans are one or two vectors: sampling the light of spans of up to two vectors, as the other members do,
/// made 50-pixel triangles 2 to 3% slower, and those that blend 1 to 3% slower at every size; and painting a span of
/// one vector straight from its fetch, with its light sampled, was from 3% quicker to 2% slower for the opaque ones
/// from one build to the next, and up to 4% slower for those that blend.
template <TexturedMember member>
inline constexpr bool kFetchesAhead = (member.format == TexturedFormat::Indexed8) &&
                                      (member.lighting == TexturedLighting::Gouraud);

/// Whether a member keeps its texture's masks through all the spans, rather than make them at each vector. Measured on
/// Zen 3 at 128 bits, the 8-bit Gouraud members that blend were so 1 to 2% quicker; those that do not, from one build
/// to the next, anything from 5% slower to 3% quicker. At 256 bits, where a broadcast from memory is a single load,
/// those that blend were 25% slower. The members that do not fetch ahead make them at each span: kept, their 50-pixel
/// Gouraud triangles were 2 to 4% slower at 128 bits.
template <TexturedMember member>
inline constexpr bool kKeepsTexelMasks =
    kFetchesAhead<member> && !kBroadcastsLoads && member.transparency == TexturedTransparency::Blend;

/// Whether a member that `kFetchesAhead` inserts each of the cube's bytes of a vector that is not drawn whole into the
/// vector as it reads it, rather than put them together in a 64-bit register first. Where a vector has eight lanes,
/// that leaves the loop of the members that blend a register for its block pointer, which it otherwise kept in memory:
/// on Zen 3 at 256 bits, they were so 0.5 to 0.8% quicker at 2,048 pixels and 0.5 to 1.4% at 50, and within 0.5%
/// either way at 20,000; the opaque ones were 1.3 to 1.5% slower at 2,048 and 20,000 pixels. At 128 bits, 50-pixel
/// triangles were 2 to 2.6% slower.
template <TexturedMember member>
inline constexpr bool kInsertsCubeBytes = kFetchesAhead<member> && (kLanes >= 8) &&
                                          (member.transparency == TexturedTransparency::Blend);

/// Whether a member reads the mask of each lane's place in its block from memory at every vector, rather than build it
/// in a register. Where the cube's bytes are inserted, on Zen 3 at 256 bits, the members that blend were so 0.8%
/// quicker at 2,048 pixels, 1% at 20,000 and 1.3% at 50.
template <TexturedMember member>
inline constexpr bool kReadsBlockMask = kInsertsCubeBytes<member>;

/// What the first stages make of a vector of pixels: which of them are drawn, and their texels.
struct Fetched {
    Words positions;
    Mask drawn;
    Words texels;
};

/// Leaves drawn only the pixels of `fetched`, the vector from `i` on, that are nearer than the z-buffer's; whether that
/// leaves none. `getZ` gives their depths anew at each call, which costs less than holding a register through the
/// fetch.
template <TexturedMember member, class GetZ>
TEXTURED_STAGE bool IsHidden(Fetched& fetched, [[maybe_unused]] const GetZ& getZ,
                             [[maybe_unused]] const uint16_t* depths, [[maybe_unused]] int i) {
    if constexpr (member.zBuffer) {
        fetched.drawn = TestDepth(fetched.drawn, getZ(), depths + i);
        return hn::AllFalse(kWords, fetched.drawn);
    } else {
        return false;
    }
}

/// Fetches the texels at `indices` of the drawn pixels of `fetched`, the vector from `i` on, and leaves their depths.
template <TexturedMember member, class GetZ>
TEXTURED_STAGE void FetchDrawn(const TexturedSpanContext& context, Words indices, int i,
                               [[maybe_unused]] const GetZ& getZ, [[maybe_unused]] uint16_t* depths, Fetched& fetched) {
    fetched.texels = FetchTexels<member>(context, indices);
    if constexpr (member.key) fetched.drawn = TestKey(fetched.drawn, fetched.texels, context.texture.key);
    if constexpr (member.zBuffer) StoreDepth(fetched.drawn, getZ(), depths + i);
}

/// The first stages, for a member that `kFetchesAhead`, on the stretch's vector `vector`, which starts in its block
/// `block`. Fetching runs a vector ahead of the ramps, so it samples its own depths.
template <TexturedMember member, class Masks>
TEXTURED_STAGE Fetched FetchAhead(const TexturedSpanContext& context, const Masks& masks, const TexturedSpans& spans,
                                  int span, int start, int end, int vector, unsigned block) {
    const int i = start + vector * kLanes;
    uint16_t* const depths = member.zBuffer ? spans.depths[span] : nullptr;
    Fetched fetched{GetPositions(i), TestCoverage(GetPositions(i), end), Splat(0)};
    const auto getZ = [&] { return Sample(spans.ramps[kZ][span], fetched.positions); };
    if (!IsHidden<member>(fetched, getZ, depths, i)) {
        const Words indices =
            PlaceTexels<kReadsBlockMask<member>>(GetTexelMasks(masks), spans, span, block, fetched.positions);
        FetchDrawn<member>(context, indices, i, getZ, depths, fetched);
    }
    return fetched;
}

/// Whether a member that `kFetchesAhead` puts the cube's bytes of a vector that is not drawn whole over the pixels
/// behind in a word, with the bytes that the mask's bits choose read from a table, rather than blend them in a vector.
/// On Zen 3 at 128 bits, together with the cells read from the upper halves of their lanes (see `kCellsShift`),
/// 50-pixel Gouraud triangles were so 0.7 to 1.4% quicker in four sets of runs, those that blend from as quick to 2.4%,
/// and larger ones within 1% either way; every vector put so, drawn whole or not, which spares a branch, 1 to 2%
/// slower. At 256 bits, with a table of 256 words, 50-pixel triangles were 1 to 2% slower, and larger ones that blend
/// 2%.
template <TexturedMember member>
inline constexpr bool kMergesInWord = kFetchesAhead<member> && (kLanes == k128BitLanes);

/// Shades the drawn pixels of a vector that the first stages gave, over the pixels at `to`. An 8-bit vector that is
/// drawn whole is stored a byte at a time, without a vector to blend. On Zen 3 at 128 bits, storing every vector
/// through the blend made 50-pixel triangles that blend up to 1.5% quicker, but the others and all larger ones 2 to 4%
/// slower; storing so only each span's last vector, 1 to 3% slower at every size.
template <TexturedMember member, class Ramps, class Pixel>
TEXTURED_STAGE void Paint(const TexturedSpanContext& context, const Ramps& ramps, const Fetched& fetched, Pixel* to) {
    if constexpr (kFetchesAhead<member>) {
        const Bytes behind = hn::LoadU(kBytes, to);
        using Format = PixelFormat<member.format>;
        const Colors colors = ShadeColors<member>(context, ramps, fetched.texels, hn::PromoteTo(kWords, behind), to);
        uint8_t drawnBits = 0;
        if constexpr (kMergesInWord<member>) hn::StoreMaskBits(kWords, fetched.drawn, &drawnBits);
        if (kMergesInWord<member> ? drawnBits == (1u << kLanes) - 1 : hn::AllTrue(kWords, fetched.drawn)) {
            Format::template StorePacked<kCellsOnTop<member>>(context.target, colors, to);
        } else if constexpr (kMergesInWord<member>) {
            const LaneBytes packed = Format::template PackWord<kCellsOnTop<member>>(context.target, colors);
            LaneBytes word;
            std::memcpy(&word, to, sizeof word);
            word ^= (word ^ packed) & kChosenBytes[drawnBits];
            std::memcpy(to, &word, sizeof word);
        } else {
            const auto drawn = hn::MaskFromVec(hn::TruncateTo(kBytes, hn::VecFromMask(kWords, fetched.drawn)));
            const Bytes packed =
                Format::template PackBytes<kCellsOnTop<member>, kInsertsCubeBytes<member>>(context.target, colors);
            hn::StoreU(hn::IfThenElse(drawn, packed, behind), kBytes, to);
        }
    } else {
        const Words behind = LoadWidened(to);
        StoreWhere(fetched.drawn, Shade<member>(context, ramps, fetched.texels, behind, to), behind, to);
    }
}

/// Whether a member that does not fetch ahead places its texels by the masks of a `TexelPlacing`, made for each span;
/// if not, it reads the texture's masks anew at each vector. Where a broadcast from memory is a single load, reading
/// them anew costs no register: at 256 bits, placed so, 50-pixel Gouraud triangles drawn shuffled or front to back
/// were from as quick to 4% slower on Zen 3. At 128 bits, the Gouraud members were so quicker (see `TexelPlacing`);
/// plain members, which walk no texels, were 2,048 and 20,000 pixels up to 3% quicker and at 50 pixels from as quick
/// to 4% slower. Either way each vector goes through `FillVector`, which compiles otherwise than its body written out
/// in the loop: with every function of a triangle's path on 64-byte lines of its own, 50-pixel Gouraud triangles were
/// so 2.6 to 4.6% quicker at 256 bits and plain ones 4% quicker at 128, and the other rows within 2%.
template <TexturedMember member>
inline constexpr bool kPlacesEachSpan = !kBroadcastsLoads && member.lighting == TexturedLighting::Gouraud;

/// What a member that does not fetch ahead locates its texels by: the masks that `kPlacesEachSpan` makes, or the
/// texture.
template <TexturedMember member, class Masks>
HWY_INLINE decltype(auto) GetSpanMasks(const Texture& texture, const Masks& kept) {
    if constexpr (kPlacesEachSpan<member>)
        return GetTexelMasks(kept);
    else
        return (texture);
}

/// Fills the vector of the span `span` from `i` on, at `positions`, which `ramps` and `texels` have reached.
template <TexturedMember member, class Ramps, class Masks, class Texels, class Pixel>
TEXTURED_STAGE void FillVector(const TexturedSpanContext& context, const Masks& masks, const TexturedSpans& spans,
                               int span, int start, int end, int i, Words positions, const Ramps& ramps, Texels& texels,
                               Pixel* pixels, [[maybe_unused]] uint16_t* depths) {
    Fetched fetched{positions, TestCoverage(positions, end), Splat(0)};
    const auto getZ = [&] { return ramps.Get(kZ); };
    if (IsHidden<member>(fetched, getZ, depths, i)) return;
    const Words indices = texels.Locate(masks, spans, span, start, i, positions);
    FetchDrawn<member>(context, indices, i, getZ, depths, fetched);
    Paint<member>(context, ramps, fetched, pixels + i);
}

/// Fills the span `span`, from `start` to `end`, a vector at a time, with its ramps taken by `Ramps`. A stage, since a
/// lambda over the loop is not melted into the filler: on Zen 3 at 128 bits, that made the members 1 to 26% slower.
///
/// A short span that samples its ramps has at most two vectors, which are written out one after the other: the
/// compiler then knows that the first starts the texel walk and the second walks on, where a loop tests both at each
/// vector. On Zen 3 at 128 bits, 50-pixel Gouraud triangles of 16 bits were so 2 to 4% quicker, and of 32 bits from
/// as quick to 1% slower. Running both vectors of every such span, with no branch on where it ends or on a vector
/// that is wholly hidden, made them 8 to 10% slower. The other spans go a vector at a time.
template <TexturedMember member, class Ramps, class Masks, class Pixel>
TEXTURED_STAGE void FillSpan(const TexturedSpanContext& context, const Masks& kept, const TexturedSpans& spans,
                             int span, int start, int end, Pixel* pixels, [[maybe_unused]] uint16_t* depths) {
    const auto& masks = GetSpanMasks<member>(context.texture, kept);
    Words positions = GetPositions(start);
    Ramps ramps(spans, span, positions);
    TexelWalk<member.lighting == TexturedLighting::Gouraud && member.transparency != TexturedTransparency::Blend>
        texels;
    if constexpr (kIsSampled<Ramps> && kSamplesShortSpans<true>) {
        static_assert(GetSampledSpan(member) <= 2 * kLanes);
        if (start >= end) return;
        FillVector<member>(context, masks, spans, span, start, end, start, positions, ramps, texels, pixels, depths);
        if (start + kLanes >= end) return;
        ramps.Advance();
        FillVector<member>(context, masks, spans, span, start, end, start + kLanes, positions + Splat(kLanes), ramps,
                           texels, pixels, depths);
    } else {
        for (int i = start; i < end; i += kLanes, positions += Splat(kLanes), ramps.Advance())
            FillVector<member>(context, masks, spans, span, start, end, i, positions, ramps, texels, pixels, depths);
    }
}

/// The inner loop of every member: a vector of pixels at a time, through the stages that the member has.
template <TexturedMember member>
void TexturedSpanFiller(const TexturedSpanContext& shared, const TexturedSpans& spans, int start) {
    using Pixel = typename PixelFormat<member.format>::Pixel;
    using Ramps = PixelRamps<member.zBuffer, member.lighting == TexturedLighting::Gouraud>;
    const TexturedSpanContext context = shared;  // A copy that no store can alias, and so can stay in registers.
    using Masks = std::conditional_t<kKeepsTexelMasks<member>, const TexelMasks, const TexelPlacing>;
    [[maybe_unused]] Masks masks{TexelPlacing(context.texture)};

    for (int span = 0, size = spans.size; span < size; ++span) {
        Pixel* const pixels = reinterpret_cast<Pixel*>(spans.pixels[span]);
        // Without a z-buffer there are no depths to point into.
        uint16_t* const depths = member.zBuffer ? spans.depths[span] : nullptr;
        const int end = std::min(spans.counts[span], start + TexturedSpans::kStretch);
        if constexpr (kFetchesAhead<member>) {
            if (start >= end) continue;
            // The batch asked for a row's first pixel and depth; a span that reaches the next line of either would
            // wait for it. On Zen 3, 1 to 3% quicker at 2,048 pixels and at 128 bits, within 1% either way otherwise.
            // Kept to spans of more than two vectors, at 128 bits, it was within 0.5% for 50-pixel triangles that are
            // opaque, and up to 2% slower for those that blend and for opaque ones of 2,048 pixels.
            __builtin_prefetch(pixels + end - 1);
            if constexpr (member.zBuffer) __builtin_prefetch(depths + end - 1);
            Fetched next = FetchAhead<member>(context, masks, spans, span, start, end, 0, 0);
            Ramps ramps(spans, span, next.positions);
            // The next vector and its block are counted apart from the pixels. Where a vector holds whole blocks, the
            // block is counted on its own, and its ramps are then read through a pointer that moves on: derived from
            // the pixel at each vector, it cost on Zen 3 at 256 bits 4 to 6% for the opaque members, 2% for the others.
            constexpr unsigned kBlocksPerVector = kLanes / TexturedSpans::kBlock;
            unsigned block = kBlocksPerVector;
            for (int i = start, vector = 1; i < end; i += kLanes, ++vector, ramps.Advance()) {
                const Fetched current = next;
                if constexpr (kBlocksPerVector == 0) block = vector * kLanes / TexturedSpans::kBlock;
                if (i + kLanes < end) next = FetchAhead<member>(context, masks, spans, span, start, end, vector, block);
                block += kBlocksPerVector;
                if (member.zBuffer && hn::AllFalse(kWords, current.drawn)) continue;
                // Where the ramps are sampled anew at each vector, the members that blend sample them at the positions
                // that the fetch gave, which leaves the register of a second vector of positions to the pixels
                // behind: on Zen 3, up to 3% quicker for them, and up to 2% slower for the others.
                if constexpr (kBroadcastsLoads && member.transparency == TexturedTransparency::Blend)
                    Paint<member>(context, Ramps(spans, span, current.positions), current, pixels + i);
                else
                    Paint<member>(context, ramps, current, pixels + i);
            }
        } else {
            if constexpr (kSamplesShortSpans<member.lighting == TexturedLighting::Gouraud>) {
                if (end - start <= GetSampledSpan(member)) {
                    FillSpan<member, SampledRamps>(context, masks, spans, span, start, end, pixels, depths);
                    continue;
                }
            }
            FillSpan<member, Ramps>(context, masks, spans, span, start, end, pixels, depths);
        }
    }
}

template <int first, int... offsets>
constexpr auto MakeSpanFillers(std::integer_sequence<int, offsets...>) {
    return std::array<SpanFiller, sizeof...(offsets)>{
        &TexturedSpanFiller<TexturedMember::FromIndex(first + offsets)>...};
}

/// A format's quarter of the table of members.
template <TexturedFormat format>
inline constexpr auto kSpanFillers = MakeSpanFillers<TexturedMember{.format = format}.GetIndex()>(
    std::make_integer_sequence<int, TexturedMember::kPerFormat>());

}  // namespace textured::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
