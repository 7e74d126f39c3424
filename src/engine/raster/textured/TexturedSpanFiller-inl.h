// Compiled once for each instruction set, hence the guard that toggles.
#if defined(PADDOCK_TEXTURED_SPAN_FILLER_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef PADDOCK_TEXTURED_SPAN_FILLER_INL_H
#undef PADDOCK_TEXTURED_SPAN_FILLER_INL_H
#else
#define PADDOCK_TEXTURED_SPAN_FILLER_INL_H
#endif

#include <array>
#include <utility>

#include "engine/raster/textured/Perspective-inl.h"
#include "engine/raster/textured/PixelStages-inl.h"

HWY_BEFORE_NAMESPACE();
namespace textured::HWY_NAMESPACE {

/// The inner loop of every member: a vector of pixels at a time, through the stages that the member has.
template <TexturedMember member>
void TexturedSpanFiller(const TexturedSpanContext& shared, std::span<const TexturedSpan> spans) {
    using Pixel = typename PixelFormat<member.format>::Pixel;
    const TexturedSpanContext context = shared;  // A copy that no store can alias, and so can stay in registers.
    TexelCoordinates coordinates;
    ProjectBlocks(spans, coordinates);

    int firstBlock = 0;
    for (const TexturedSpan& span : spans) {
        Pixel* const pixels = reinterpret_cast<Pixel*>(span.pixels);
        uint16_t* const depths = span.depths;
        const int count = span.count;
        for (int i = 0; i < count; i += kLanes) {
            const Words positions = GetPositions(i);
            const Words indices =
                LocateTexels(context.texture, coordinates, firstBlock + i / TexturedSpan::kBlock, positions);
            const Words texels = LookUp<Pixel>(context.texture.texels, indices);

            Mask drawn = TestCoverage(positions, count);
            if constexpr (member.key) drawn = TestKey(drawn, texels, context.texture.key);
            if constexpr (member.zBuffer) drawn = TestAndStoreDepth(drawn, span.z, positions, depths + i);

            const Words behind = LoadWidened(pixels + i);
            const Words shaded = Shade<member.format, member.transparency, member.fog, member.lighting>(
                context, span, positions, texels, behind);
            StoreWhere(drawn, shaded, behind, pixels + i);
        }
        firstBlock += CountBlocks(count);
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
