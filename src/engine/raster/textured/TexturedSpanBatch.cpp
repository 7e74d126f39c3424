#include "engine/raster/textured/TexturedSpanBatch.h"

#include <algorithm>
#include <cstring>

namespace {

void Advance(TexturedSpan& span, int pixels) {
    for (textured::Ramp* ramp : {&span.u, &span.v, &span.invW, &span.z}) ramp->Advance(pixels);
    for (textured::Ramp& level : span.light) level.Advance(pixels);
}

}  // namespace

void TexturedSpanBatch::AddInPieces(int row, int origin, int first, int end) {
    // Every cut falls between two blocks, so the pieces draw what the whole span would.
    static_assert(TexturedSpan::kLongest % TexturedSpan::kVector == 0);
    static_assert(TexturedSpan::kVector % TexturedSpan::kBlock == 0);

    TexturedSpan rest = Next();
    Advance(rest, first - origin);
    while (first < end) {
        const int room = (context_.target.width - first) / TexturedSpan::kVector * TexturedSpan::kVector;
        const int count = room == 0 ? end - first : std::min({end - first, room, TexturedSpan::kLongest});
        Place(rest, row, first, count);
        Next() = rest;
        if (room == 0) MoveToOverhang(Next());
        Push();
        Advance(rest, count);
        first += count;
    }
}

void TexturedSpanBatch::MoveToOverhang(TexturedSpan& span) {
    Overhang& overhang = overhangs_[overhangCount_++];
    overhang = {span.pixels, span.depths, span.count, {}, {}};
    std::memcpy(overhang.pixels.data(), span.pixels, static_cast<size_t>(span.count * pixelBytes_));
    if (span.depths) std::copy_n(span.depths, span.count, overhang.depths.data());
    span.pixels = reinterpret_cast<uint8_t*>(overhang.pixels.data());
    span.depths = overhang.depths.data();
}

void TexturedSpanBatch::Flush() {
    fill_(context_, std::span(spans_).first(size_));
    for (const Overhang& overhang : std::span(overhangs_).first(overhangCount_)) {
        std::memcpy(overhang.homePixels, overhang.pixels.data(), static_cast<size_t>(overhang.count * pixelBytes_));
        if (overhang.homeDepths) std::copy_n(overhang.depths.data(), overhang.count, overhang.homeDepths);
    }
    size_ = overhangCount_ = 0;
}
