#include "engine/raster/textured/SpanSetup.h"

#include <algorithm>
#include <array>
#include <optional>

#define HWY_TARGET_INCLUDE "engine/raster/textured/SpanSetup.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace textured::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

// A lane is a span. Integers fill the widest vector; doubles, which hold 32-bit integers exactly and are the only way
// to divide a vector of them, take two vectors of half as many lanes for it, or one where a vector has a single lane.
constexpr hn::CappedTag<int32_t, TexturedSpans::kRows> kInts;
constexpr hn::CappedTag<double, hn::MaxLanes(kInts)> kDoubles;
constexpr hn::Rebind<int32_t, decltype(kDoubles)> kHalfInts;
constexpr size_t kHalves = hn::MaxLanes(kInts) / hn::MaxLanes(kDoubles);
constexpr int kSpanLanes = static_cast<int>(hn::MaxLanes(kInts));
/// The pixels of a span filler's vector, which reads the blocks that its first and last pixels fall in.
constexpr int kPixelLanes = static_cast<int>(hn::MaxLanes(hn::CappedTag<uint32_t, TexturedSpans::kVector>()));
using Doubles = hn::Vec<decltype(kDoubles)>;
using Ints = hn::Vec<decltype(kInts)>;
using HalfInts = hn::Vec<decltype(kHalfInts)>;
using Mask = hn::Mask<decltype(kInts)>;
/// An `Ints` as doubles, its lower lanes first.
using WideDoubles = std::array<Doubles, kHalves>;

HWY_INLINE Ints SplatInt(int64_t value) { return hn::Set(kInts, static_cast<int32_t>(value)); }

// The tag is a parameter, and the calls are found by their arguments, only so that the halves that a single lane
// lacks are not compiled.
template <class D = decltype(kInts)>
HWY_INLINE WideDoubles ToDoubles(hn::Vec<D> ints) {
    if constexpr (kHalves == 1) {
        return {hn::PromoteTo(kDoubles, ints)};
    } else {
        const hn::Half<D> half;
        return {hn::PromoteTo(kDoubles, LowerHalf(half, ints)), hn::PromoteTo(kDoubles, UpperHalf(half, ints))};
    }
}

template <class D = decltype(kInts)>
HWY_INLINE hn::Vec<D> FromHalves(const std::array<HalfInts, kHalves>& halves) {
    if constexpr (kHalves == 1) {
        return halves[0];
    } else {
        return Combine(D(), halves[1], halves[0]);
    }
}

template <class Op>
HWY_INLINE Ints EachHalf(Op op) {
    std::array<HalfInts, kHalves> halves;
    for (size_t half = 0; half < kHalves; ++half) halves[half] = op(half);
    return FromHalves(halves);
}

/// The low 32 bits of whole numbers below 2^51 in magnitude, as a cast of each to an integer keeps them. Added to
/// 1.5 x 2^52, a number's two's complement fills the low bits of the sum's mantissa. A demotion would saturate instead,
/// and on each target at another bound.
HWY_INLINE HalfInts KeepLowBits(Doubles wholes) {
    constexpr double kLowBitsInMantissa = 0x1.8p52;
    const hn::Rebind<uint64_t, decltype(kDoubles)> words;
    const auto sums = hn::BitCast(words, wholes + hn::Set(kDoubles, kLowBitsInMantissa));
    return hn::BitCast(kHalfInts, hn::TruncateTo(hn::Rebind<uint32_t, decltype(kDoubles)>(), sums));
}

/// What `Divisor` does, in each lane, except that a divisor of 0 counts as 1: a quotient is truncated toward zero and
/// keeps its low 32 bits, on every target.
class Divisors {
public:
    HWY_INLINE explicit Divisors(Ints divisors) {
        const WideDoubles wide = ToDoubles(hn::IfThenElse(divisors == SplatInt(0), SplatInt(1), divisors));
        for (size_t half = 0; half < kHalves; ++half)
            reciprocals_[half] = hn::Set(kDoubles, Divisor::kBias) / wide[half];
    }

    /// The quotients of 32-bit dividends fit 32 bits, or reach -2^31, which every target's demotion gives exactly.
    HWY_INLINE Ints Divide(Ints dividends) const {
        const WideDoubles wide = ToDoubles(dividends);
        return EachHalf([&](size_t half) { return hn::DemoteTo(kHalfInts, wide[half] * reciprocals_[half]); });
    }
    /// Of dividends below 2^34 in magnitude, such as the differences of depths.
    HWY_INLINE Ints DivideWide(const WideDoubles& dividends) const {
        return EachHalf([&](size_t half) { return KeepLowBits(hn::Trunc(dividends[half] * reciprocals_[half])); });
    }

private:
    WideDoubles reciprocals_;
};

/// A `Ramp` in each lane.
struct LaneRamps {
    Ints values, steps;

    static HWY_INLINE LaneRamps Of(const Ramp& ramp) { return {SplatInt(ramp.value), SplatInt(ramp.step)}; }

    static HWY_INLINE LaneRamps Load(const TexturedSpans::Ramps& from, int span) {
        return {hn::LoadU(kInts, reinterpret_cast<const int32_t*>(&from.values[span])),
                hn::LoadU(kInts, reinterpret_cast<const int32_t*>(&from.steps[span]))};
    }

    HWY_INLINE void Store(TexturedSpans::Ramps& to, int span) const {
        hn::StoreU(values, kInts, reinterpret_cast<int32_t*>(&to.values[span]));
        hn::StoreU(steps, kInts, reinterpret_cast<int32_t*>(&to.steps[span]));
    }

    HWY_INLINE Ints At(Ints positions) const { return values + steps * positions; }
};

/// Depths are unsigned and fill all 32 bits, so their difference needs one more.
HWY_INLINE WideDoubles SubtractDepths(Ints a, Ints b) {
    const Ints middle = SplatInt(INT32_MIN);
    const WideDoubles wideA = ToDoubles(a ^ middle), wideB = ToDoubles(b ^ middle);
    WideDoubles differences;
    for (size_t half = 0; half < kHalves; ++half) differences[half] = wideA[half] - wideB[half];
    return differences;
}

struct TexelPoints {
    Ints columns, rows;
};

/// The perspective divide, at one position in each span from `span` on. It is exact to a quarter of a texel.
HWY_INLINE TexelPoints Project(const TexturedSpans& spans, int span, Ints positions) {
    constexpr int kQuotientBits = 2;
    constexpr int kDivisorShift = kInvWBits - (kTextureBits - kQuotientBits);
    const Divisors invW(hn::ShiftRight<kDivisorShift>(LaneRamps::Load(spans.ramps[kInvW], span).At(positions)));
    const Ints columns = invW.Divide(LaneRamps::Load(spans.ramps[kU], span).At(positions));
    const Ints rows = invW.Divide(LaneRamps::Load(spans.ramps[kV], span).At(positions));
    return {hn::ShiftLeft<kTexelBits - kQuotientBits>(columns), hn::ShiftLeft<kTexelBits - kQuotientBits>(rows)};
}

/// One side's edge on each lane's row, and the row counted from that edge's first one. A side that has only one edge
/// on the rows at hand leads with it, and chooses nothing.
template <bool twoEdges>
class LaneSide {
public:
    HWY_INLINE LaneSide(const SideRamps& side, Ints laneRows) : side_(side) {
        if constexpr (twoEdges) {
            upper_ = laneRows < SplatInt(side.middleRow);
            rows_ = laneRows - hn::IfThenElse(upper_, SplatInt(side.upper.firstRow), SplatInt(side.lower.firstRow));
        } else {
            rows_ = laneRows - SplatInt(side.upper.firstRow);
        }
    }

    HWY_INLINE Ints At(size_t quantity) const {
        const Ramp& above = side_.upper.ramps[quantity];
        if constexpr (!twoEdges) return LaneRamps::Of(above).At(rows_);
        const Ramp& below = side_.lower.ramps[quantity];
        const LaneRamps ramps{hn::IfThenElse(upper_, SplatInt(above.value), SplatInt(below.value)),
                              hn::IfThenElse(upper_, SplatInt(above.step), SplatInt(below.step))};
        return ramps.At(rows_);
    }

private:
    const SideRamps& side_;
    Mask upper_;
    Ints rows_;
};

/// With the number of quantities known, their loop unrolls and only the depth's takes the wide division.
template <size_t quantities, bool leftHasTwo, bool rightHasTwo>
void InterpolateRowsOf(TexturedSpans& spans, int first, int firstRow, const SideRamps& left, const SideRamps& right) {
    for (int span = first; span < spans.size; span += kSpanLanes) {
        const Divisors counts(hn::LoadU(kInts, &spans.counts[span]));
        const Ints rows = hn::Iota(kInts, 0) + SplatInt(firstRow + span);
        const LaneSide<leftHasTwo> leftSide(left, rows);
        const LaneSide<rightHasTwo> rightSide(right, rows);
#pragma GCC unroll 16
        for (size_t quantity = 0; quantity < quantities; ++quantity) {
            const Ints from = leftSide.At(quantity);
            const Ints to = rightSide.At(quantity);
            const Ints steps = quantity == kZ ? counts.DivideWide(SubtractDepths(to, from)) : counts.Divide(to - from);
            LaneRamps{from, steps}.Store(spans.ramps[quantity], span);
        }
    }
}

/// The side with the one edge that it has on the rows from `first` to before `end` leading, if it has only one.
std::optional<SideRamps> OneEdge(const SideRamps& side, int first, int end) {
    if (end <= side.middleRow) return side;
    if (first >= side.middleRow || (side.upper.ramps.data() == side.lower.ramps.data() &&
                                    side.upper.firstRow == side.lower.firstRow))
        return SideRamps{side.lower, side.lower, side.middleRow};
    return std::nullopt;
}

template <size_t quantities>
void InterpolateRowsWith(TexturedSpans& spans, int first, int firstRow, const SideRamps& left,
                         const SideRamps& right) {
    const int end = firstRow + spans.size;
    const std::optional<SideRamps> leftEdge = OneEdge(left, firstRow + first, end);
    const std::optional<SideRamps> rightEdge = OneEdge(right, firstRow + first, end);
    if (leftEdge && rightEdge) {
        InterpolateRowsOf<quantities, false, false>(spans, first, firstRow, *leftEdge, *rightEdge);
    } else if (leftEdge) {
        InterpolateRowsOf<quantities, false, true>(spans, first, firstRow, *leftEdge, right);
    } else if (rightEdge) {
        InterpolateRowsOf<quantities, true, false>(spans, first, firstRow, left, *rightEdge);
    } else {
        InterpolateRowsOf<quantities, true, true>(spans, first, firstRow, left, right);
    }
}

}  // namespace

void InterpolateRows(TexturedSpans& spans, int first, int firstRow, const SideRamps& left, const SideRamps& right) {
    if (left.upper.ramps.size() == kPerspectiveQuantities) {
        InterpolateRowsWith<kPerspectiveQuantities>(spans, first, firstRow, left, right);
    } else {
        InterpolateRowsWith<kGouraudQuantities>(spans, first, firstRow, left, right);
    }
}

int CountHidden(const uint16_t* entries, Ramp z, int count) {
    // Entries and the top bits of depths both fit 16 bits, so lanes of 32 compare them as signed.
    constexpr hn::CappedTag<int32_t, TexturedSpans::kVector> kEntries;
    constexpr hn::Rebind<uint16_t, decltype(kEntries)> kStored;
    constexpr hn::RebindToUnsigned<decltype(kEntries)> kDepths;
    constexpr int kLanes = static_cast<int>(hn::MaxLanes(kEntries));
    const auto offsets = hn::Iota(kDepths, 0) * hn::Set(kDepths, z.step);
    for (int first = 0; first < count; first += kLanes) {
        const auto tops = hn::ShiftRight<kDepthToEntryShift>(hn::Set(kDepths, z.At(first)) + offsets);
        const auto stored = hn::PromoteTo(kEntries, hn::LoadU(kStored, entries + first));
        if (const intptr_t lane = hn::FindFirstTrue(kEntries, hn::BitCast(kEntries, tops) < stored); lane >= 0)
            return std::min(first + static_cast<int>(lane), count);
    }
    return count;
}

void ProjectBlocks(TexturedSpans& spans, int start, int end) {
    for (int span = 0; span < spans.size; span += kSpanLanes) {
        const Ints counts = hn::LoadU(kInts, &spans.counts[span]);
        // A vector of short spans needs only the blocks that its longest reaches.
        const Ints present = hn::IfThenElseZero(hn::FirstN(kInts, spans.size - span), counts);
        const int longest = hn::GetLane(hn::MaxOfLanes(kInts, present));
        if (longest <= start) continue;
        const int last = std::min(end, (longest + kPixelLanes - 1) / kPixelLanes * kPixelLanes);
        Ints first = SplatInt(start);
        TexelPoints from = Project(spans, span, first);
        for (int block = 0; start + block * TexturedSpans::kBlock < last; ++block) {
            const Ints next = hn::Min(first + SplatInt(TexturedSpans::kBlock), counts);
            const TexelPoints to = Project(spans, span, next);
            // A remainder's step is rounded toward zero; a whole block's has nothing to round.
            const Divisors lengths(next - first);
            LaneRamps{from.columns, lengths.Divide(to.columns - from.columns)}.Store(spans.texelColumns[block], span);
            LaneRamps{from.rows, lengths.Divide(to.rows - from.rows)}.Store(spans.texelRows[block], span);
            first = next;
            from = to;
        }
    }
}

const SpanSetup* GetTable() {
    static constexpr SpanSetup kSetup{&InterpolateRows, &CountHidden, &ProjectBlocks};
    return &kSetup;
}

}  // namespace textured::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace textured {

HWY_EXPORT(GetTable);

const SpanSetup& GetSpanSetup() { return *HWY_DYNAMIC_DISPATCH(GetTable)(); }

}  // namespace textured
#endif
