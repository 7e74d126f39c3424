#define HWY_TARGET_INCLUDE "engine/raster/textured/SpanFillers8.cpp"
#include <hwy/foreach_target.h>

#include "engine/raster/textured/TexturedSpanFiller-inl.h"

HWY_BEFORE_NAMESPACE();
namespace textured::HWY_NAMESPACE {
namespace {

/// What the first stages make of a vector of pixels: which of them are drawn, and their texels.
struct Fetched {
    Words positions;
    Mask drawn;
    Words texels;
};

/// Tests the depths of the vector of pixels from `i` on, and fetches the texels of those that are drawn.
template <TexturedMember member>
HWY_INLINE Fetched Fetch(const TexturedSpanContext& context, const TexturedSpans& spans, int span, int start, int end,
                         int i) {
    Fetched fetched{GetPositions(i), TestCoverage(GetPositions(i), end), Splat(0)};
    // Without a z-buffer there are no depths to point into.
    uint16_t* const depths = member.zBuffer ? spans.depths[span] + i : nullptr;
    if constexpr (member.zBuffer) {
        fetched.drawn = TestDepth(fetched.drawn, Sample(spans.ramps[kZ][span], fetched.positions), depths);
        if (hn::AllFalse(kWords, fetched.drawn)) return fetched;
    }
    const unsigned block = static_cast<unsigned>(i - start) / TexturedSpans::kBlock;
    const Words indices = LocateTexels(context.texture, spans, span, block, fetched.positions);
    fetched.texels = FetchTexels<member>(context, indices);
    if constexpr (member.key) fetched.drawn = TestKey(fetched.drawn, fetched.texels, context.texture.key);
    if constexpr (member.zBuffer) StoreDepth(fetched.drawn, Sample(spans.ramps[kZ][span], fetched.positions), depths);
    return fetched;
}

/// The Gouraud members of 8-bit targets. A vector's texels are fetched while the one before it is lit and looked up in
/// the cube: each waits on a chain of table reads, which the two then share.
template <TexturedMember member>
void GouraudSpanFiller8(const TexturedSpanContext& shared, const TexturedSpans& spans, int start) {
    const TexturedSpanContext context = shared;  // A copy that no store can alias, and so can stay in registers.

    for (int span = 0, size = spans.size; span < size; ++span) {
        uint8_t* const pixels = spans.pixels[span];
        const int end = std::min(spans.counts[span], start + TexturedSpans::kStretch);
        if (start >= end) continue;
        Fetched next = Fetch<member>(context, spans, span, start, end, start);
        PixelRamps<member.zBuffer, true> ramps(spans, span, next.positions);
        for (int i = start; i < end; i += kLanes, ramps.Advance()) {
            const Fetched current = next;
            if (i + kLanes < end) next = Fetch<member>(context, spans, span, start, end, i + kLanes);
            if (member.zBuffer && hn::AllFalse(kWords, current.drawn)) continue;
            // The pixels behind stay bytes: the palette reads them from their row, and the cube gives bytes.
            const Bytes behind = hn::LoadU(kBytes, pixels + i);
            const Colors colors =
                ShadeColors<member>(context, ramps, current.texels, hn::PromoteTo(kWords, behind), pixels + i);
            const auto drawn = hn::MaskFromVec(hn::TruncateTo(kBytes, hn::VecFromMask(kWords, current.drawn)));
            hn::StoreU(
                hn::IfThenElse(drawn, PixelFormat<TexturedFormat::Indexed8>::PackBytes(context.target, colors), behind),
                kBytes, pixels + i);
        }
    }
}

template <int... offsets>
constexpr auto MakeTable8(std::integer_sequence<int, offsets...> sequence) {
    constexpr int kFirst = TexturedMember{.format = TexturedFormat::Indexed8}.GetIndex();
    auto table = MakeSpanFillers<kFirst>(sequence);
    ((TexturedMember::FromIndex(kFirst + offsets).lighting == TexturedLighting::Gouraud
          ? void(table[offsets] = &GouraudSpanFiller8<TexturedMember::FromIndex(kFirst + offsets)>)
          : void()),
     ...);
    return table;
}

constexpr auto kTable8 = MakeTable8(std::make_integer_sequence<int, TexturedMember::kPerFormat>());

}  // namespace

const SpanFiller* GetTable8() { return kTable8.data(); }

}  // namespace textured::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace textured {

HWY_EXPORT(GetTable8);
const SpanFiller* GetSpanFillers8() { return HWY_DYNAMIC_DISPATCH(GetTable8)(); }

}  // namespace textured
#endif
