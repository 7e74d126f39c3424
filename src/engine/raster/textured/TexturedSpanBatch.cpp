/*
 * Draws the gathered rows in one pass: the set-up finds their ramps and places the spans, then
 * projection and filler take turns over stretches of pixels until the longest span is done. Last
 * vectors that would cross the target's right edge are drawn in the batch's own buffers and copied
 * back at the end. A flush with rows needs `Begin` and then `Choose` before it.
 */
#include "engine/raster/textured/TexturedSpanBatch.h"

#include <bit>
#include <cstring>

namespace {

using namespace textured;

// Needs a vector size that is a power of two: with 16, 17 pixels become 32, and 0 stays 0.
constexpr int RoundUpToVector(int pixels) { return (pixels + TexturedSpans::kVector - 1) & -TexturedSpans::kVector; }

}  // namespace

void TexturedSpanBatch::Begin() {
    setup_ = GetSpanSetup();
    // Makes the next `Use` look up a filler even for the same member.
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
    // Must come before placing, which may drop spans, after which they no longer match successive
    // rows.
    setup_.interpolateRows(spans_, 0, firstRow_, *left_, *right_);

    Target rows = context_.target;
    rows.pixels += firstRow_ * rows.pitch;
    if (rows.depths) rows.depths += ptrdiff_t{firstRow_} * rows.width;
    const PlacedSpans placed = setup_.placeSpans(spans_, columns_, rows, pixelBytes_, quantities_);
    // Rests are appended after the placed spans, so the bits left still name the right ones.
    for (uint32_t overhanging = placed.overhanging; overhanging != 0; overhanging &= overhanging - 1) {
        const int span = std::countr_zero(overhanging);
        SplitOffOverhang(span, spans_.counts[span] & -TexturedSpans::kVector);
    }
    int longest = placed.longest;
    // `longest` leaves out the rests, each shorter than a vector; without this, a batch of rests
    // alone would draw nothing.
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

void TexturedSpanBatch::SplitOffOverhang(int span, int kept) {
    // The cut falls between two blocks, so the two parts draw what the whole would.
    Overhang& overhang = overhangs_[overhangCount_++];
    uint16_t* depths = spans_.depths[span];
    overhang = {
        spans_.pixels[span] + kept * pixelBytes_, depths ? depths + kept : nullptr, spans_.counts[span] - kept, {}, {}};
    std::memcpy(overhang.pixels.data(), overhang.homePixels, overhang.count * pixelBytes_);
    if (depths) std::copy_n(overhang.homeDepths, overhang.count, overhang.depths.data());

    const int rest = spans_.size++;
    // With 37 pixels and vectors of 16, the span keeps 32 and the rest takes 5.
    spans_.counts[span] = kept;
    spans_.counts[rest] = overhang.count;
    spans_.pixels[rest] = reinterpret_cast<uint8_t*>(overhang.pixels.data());
    spans_.depths[rest] = overhang.depths.data();
    AdvanceRamps(span, kept, rest);
}

void TexturedSpanBatch::AdvanceRamps(int from, int pixels, int to) {
    // Span `from` keeps its own values, since its kept pixels still start there.
    for (TexturedSpans::Ramps& ramps : std::span(spans_.ramps).first(quantities_)) {
        ramps.values[to] = ramps[from].At(pixels);
        ramps.steps[to] = ramps.steps[from];
    }
}
