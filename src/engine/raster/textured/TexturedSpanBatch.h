#pragma once

#include <array>

#include "engine/raster/textured/SpanFillers.h"

/// Gathers spans for a member's span filler.
///
/// Taking many rows through each stage together hides the latency of the divides, which would dominate a short span.
/// The batch also keeps the filler simple: it cuts spans that are too long for it, and gives it a roomier copy of a
/// span whose last vector would stick out of the target.
class TexturedSpanBatch {
public:
    TexturedSpanBatch(TexturedMember member, const TexturedSpanContext& context)
        : context_(context), fill_(textured::GetSpanFiller(member)), pixelBytes_(BytesPerPixel(member.format)) {}

    /// The span whose ramps to set before `Add`.
    TexturedSpan& Next() { return spans_[size_]; }

    /// Takes `Next()`, whose ramps start at the column `origin`, for the columns from `first` to before `end`.
    void Add(int row, int origin, int first, int end) {
        if (origin != first || end - first > TexturedSpan::kLongest ||
            end + TexturedSpan::kVector > context_.target.width) [[unlikely]]
            return AddInPieces(row, origin, first, end);
        Place(Next(), row, first, end - first);
        Push();
    }

    /// Draws the spans added so far.
    void Flush();

private:
    /// Stands in for the last few pixels of a row until the filler is done with them.
    struct Overhang {
        uint8_t* homePixels;
        uint16_t* homeDepths;
        int count;
        std::array<uint32_t, TexturedSpan::kVector> pixels;
        std::array<uint16_t, TexturedSpan::kVector> depths;
    };

    void Place(TexturedSpan& span, int row, int column, int count) const {
        const textured::Target& target = context_.target;
        span.pixels = target.pixels + row * target.pitch + ptrdiff_t{column} * pixelBytes_;
        span.depths = target.depths ? target.depths + ptrdiff_t{row} * target.width + column : nullptr;
        span.count = count;
    }

    void Push() {
        if (++size_ == spans_.size()) Flush();
    }

    void AddInPieces(int row, int origin, int first, int end);
    void MoveToOverhang(TexturedSpan& span);

    const TexturedSpanContext& context_;
    const textured::SpanFiller fill_;
    const int pixelBytes_;
    size_t size_ = 0;
    size_t overhangCount_ = 0;
    // Left uninitialised: clearing them would cost more than drawing a small triangle.
    std::array<TexturedSpan, textured::kBatchSize> spans_;
    std::array<Overhang, textured::kBatchSize> overhangs_;
};
