// Compiled once for each instruction set, hence the guard that toggles.
#if defined(PADDOCK_TEXTURED_SPAN_FILLER_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef PADDOCK_TEXTURED_SPAN_FILLER_INL_H
#undef PADDOCK_TEXTURED_SPAN_FILLER_INL_H
#else
#define PADDOCK_TEXTURED_SPAN_FILLER_INL_H
#endif

#include <algorithm>
#include <array>
#include <utility>

#include "engine/raster/textured/PixelStages-inl.h"

HWY_BEFORE_NAMESPACE();
namespace textured::HWY_NAMESPACE {

/// The inner loop of every member: a vector of pixels at a time, through the stages that the member has.
template <TexturedMember member>
void TexturedSpanFiller(const TexturedSpanContext& shared, const TexturedSpans& spans, int start) {
    using Pixel = typename PixelFormat<member.format>::Pixel;
    const TexturedSpanContext context = shared;  // A copy that no store can alias, and so can stay in registers.

    for (int span = 0, size = spans.size; span < size; ++span) {
        Pixel* const pixels = reinterpret_cast<Pixel*>(spans.pixels[span]);
        uint16_t* const depths = spans.depths[span];
        const int end = std::min(spans.counts[span], start + TexturedSpans::kStretch);
        Words positions = GetPositions(start);
        PixelRamps<member.zBuffer, member.lighting == TexturedLighting::Gouraud> ramps(spans, span, positions);
        for (int i = start; i < end; i += kLanes, positions += Splat(kLanes), ramps.Advance()) {
            Mask drawn = TestCoverage(positions, end);
            if constexpr (member.zBuffer) {
                drawn = TestDepth(drawn, ramps.Get(kZ), depths + i);
                if (hn::AllFalse(kWords, drawn)) continue;
            }

            const unsigned block = static_cast<unsigned>(i - start) / TexturedSpans::kBlock;
            const Words indices = LocateTexels(context.texture, spans, span, block, positions);
            const Words texels = FetchTexels<member>(context, indices);
            if constexpr (member.key) drawn = TestKey(drawn, texels, context.texture.key);
            if constexpr (member.zBuffer) StoreDepth(drawn, ramps.Get(kZ), depths + i);

            const Words behind = LoadWidened(pixels + i);
            const Words shaded = Shade<member>(context, ramps, texels, behind, pixels + i);
            StoreWhere(drawn, shaded, behind, pixels + i);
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
