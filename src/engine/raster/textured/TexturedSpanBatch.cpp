#include "engine/raster/textured/TexturedSpanBatch.h"

#include <cstring>

namespace {

using namespace textured;

constexpr int RoundUpToVector(int pixels) { return (pixels + TexturedSpans::kVector - 1) & -TexturedSpans::kVector; }

}  // namespace

void TexturedSpanBatch::Begin() {
    setup_ = GetSpanSetup();
    fill_ = nullptr;
    spans_.size = overhangCount_ = 0;
}

void TexturedSpanBatch::Choose(TexturedMember member) {
    member_ = member;
    fill_ = GetSpanFiller(member);
    pixelBytes_ = BytesPerPixel(member.format);
    quantities_ = member.lighting == TexturedLighting::Gouraud ? kGouraudQuantities : kPerspectiveQuantities;
}

void TexturedSpanBatch::Flush() {
    if (spans_.size == 0) return;
    setup_.interpolateRows(spans_, 0, firstRow_, *left_, *right_);

    // A copy, from the row of span 0 on: the stores into the spans would make the compiler load the members again for
    // each span.
    Target rows = context_.target;
    rows.pixels += firstRow_ * rows.pitch;
    if (rows.depths) rows.depths += ptrdiff_t{firstRow_} * rows.width;
    const int pixelBytes = pixelBytes_;
    int longest = 0;
    for (int span = 0, count = spans_.size; span < count; ++span) {
        Place(rows, pixelBytes, span);
        longest = std::max(longest, spans_.counts[span]);
    }
    if (overhangCount_ > 0) longest = std::max(longest, TexturedSpans::kVector);

    longest = RoundUpToVector(longest);
    for (int start = 0; start < longest; start += TexturedSpans::kStretch) {
        setup_.projectBlocks(spans_, start, std::min(start + TexturedSpans::kStretch, longest));
        fill_(context_, spans_, start);
    }

    for (const Overhang& overhang : std::span(overhangs_).first(overhangCount_)) {
        std::memcpy(overhang.homePixels, overhang.pixels.data(), overhang.count * pixelBytes_);
        if (overhang.homeDepths) std::copy_n(overhang.depths.data(), overhang.count, overhang.homeDepths);
    }
    spans_.size = overhangCount_ = 0;
}

[[gnu::always_inline]] inline void TexturedSpanBatch::Place(const Target& rows, int pixelBytes, int span) {
    const int origin = columns_[span];
    const int end = Clamp(origin + spans_.counts[span], 0, rows.width);
    int first = Clamp(origin, 0, end);

    spans_.depths[span] = nullptr;
    if (rows.depths) {
        // The blocks count from the first pixel that passes the depth test, so skipping this run is part of the result.
        uint16_t* depths = rows.depths + ptrdiff_t{span} * rows.width;
        // Most spans start in sight, which one pixel tells.
        if (const uint32_t z = spans_.ramps[kZ][span].At(first - origin);
            first < end && z >> kDepthToEntryShift >= depths[first])
            first += setup_.countHidden(depths + first, {z, spans_.ramps[kZ].steps[span]}, end - first);
        spans_.depths[span] = depths + first;
    }
    spans_.pixels[span] = rows.pixels + span * rows.pitch + first * pixelBytes;
    spans_.counts[span] = end - first;

    // A span that is wholly hidden or outside needs no ramps.
    if (first != origin && first != end) AdvanceRamps(span, first - origin, span);
    if (first + RoundUpToVector(end - first) > rows.width)
        SplitOffOverhang(span, (end - first) & -TexturedSpans::kVector);
}

void TexturedSpanBatch::SplitOffOverhang(int span, int kept) {
    // The cut falls between two blocks, so the two parts draw what the whole would.
    Overhang& overhang = overhangs_[overhangCount_++];
    uint16_t* depths = spans_.depths[span];
    overhang = {
        spans_.pixels[span] + kept * pixelBytes_, depths ? depths + kept : nullptr, spans_.counts[span] - kept, {}, {}};
    std::memcpy(overhang.pixels.data(), overhang.homePixels, overhang.count * pixelBytes_);
    if (depths) std::copy_n(overhang.homeDepths, overhang.count, overhang.depths.data());

    const int rest = spans_.size++;
    spans_.counts[span] = kept;
    spans_.counts[rest] = overhang.count;
    spans_.pixels[rest] = reinterpret_cast<uint8_t*>(overhang.pixels.data());
    spans_.depths[rest] = overhang.depths.data();
    AdvanceRamps(span, kept, rest);
}

void TexturedSpanBatch::AdvanceRamps(int from, int pixels, int to) {
    for (TexturedSpans::Ramps& ramps : std::span(spans_.ramps).first(quantities_)) {
        ramps.values[to] = ramps[from].At(pixels);
        ramps.steps[to] = ramps.steps[from];
    }
}
