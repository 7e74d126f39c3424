#include "engine/raster/textured/SpanSetup.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <optional>

#define HWY_TARGET_INCLUDE "engine/raster/textured/SpanSetup.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

#include "engine/blit/LumoVectorAbilities-inl.h"
#include "engine/raster/textured/TexturedMember.h"

HWY_BEFORE_NAMESPACE();
namespace textured::HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;
using LumoVector::HWY_NAMESPACE::TruncateWithin32Bits;

// A lane is a span. Doubles hold 32-bit integers exactly, and are the only way to divide a vector of them. A stage's
// integers fill a vector of `D`, which is as wide as one vector of doubles, or twice as wide, with its doubles in two
// halves.
constexpr hn::CappedTag<double, TexturedSpans::kRows> kDoubles;
using Doubles = hn::Vec<decltype(kDoubles)>;
/// The integers as wide as a vector of doubles.
constexpr hn::Rebind<int32_t, decltype(kDoubles)> kTiedInts;
using TiedInts = hn::Vec<decltype(kTiedInts)>;
/// The widest vector of integers.
constexpr hn::CappedTag<int32_t, TexturedSpans::kRows> kWideInts;
/// The pixels of a span filler's vector, which reads the blocks that its first and last pixels fall in.
constexpr int kPixelLanes = static_cast<int>(hn::MaxLanes(hn::CappedTag<uint32_t, TexturedSpans::kVector>()));

template <class D>
constexpr int kLanes = static_cast<int>(hn::MaxLanes(D()));
/// The vectors of doubles that a vector of `D` takes.
template <class D>
constexpr size_t kParts = hn::MaxLanes(D()) / hn::MaxLanes(kDoubles);
/// A vector of integers as doubles, its lower lanes first.
template <class D>
using WideDoubles = std::array<Doubles, kParts<D>>;

template <class D>
HWY_INLINE hn::Vec<D> SplatInt(int64_t value) {
    return hn::Set(D(), static_cast<int32_t>(value));
}

// The halves are found by their arguments, so that they are looked for only in a vector that has them.
template <class D>
HWY_INLINE WideDoubles<D> ToDoubles(hn::Vec<D> ints) {
    if constexpr (kParts<D> == 1) {
        return {hn::PromoteTo(kDoubles, ints)};
    } else {
        const hn::Half<D> half;
        return {hn::PromoteTo(kDoubles, LowerHalf(half, ints)), hn::PromoteTo(kDoubles, UpperHalf(half, ints))};
    }
}

/// The vector of the integers that `part` makes of each vector of doubles.
template <class D, class Part>
HWY_INLINE hn::Vec<D> FromParts(Part part) {
    if constexpr (kParts<D> == 1) {
        return part(0);
    } else {
        return Combine(D(), part(1), part(0));
    }
}

/// The low 32 bits of whole numbers below 2^51 in magnitude, as a cast of each to an integer keeps them. Added to
/// 1.5 x 2^52, a number's two's complement fills the low bits of the sum's mantissa. A demotion would saturate instead,
/// and on each target at another bound.
HWY_INLINE TiedInts KeepLowBits(Doubles wholes) {
    constexpr double kLowBitsInMantissa = 0x1.8p52;
    const hn::Rebind<uint64_t, decltype(kDoubles)> words;
    const auto sums = hn::BitCast(words, wholes + hn::Set(kDoubles, kLowBitsInMantissa));
    return hn::BitCast(kTiedInts, hn::TruncateTo(hn::Rebind<uint32_t, decltype(kDoubles)>(), sums));
}

/// What `Divisor` does, in each lane, except that a divisor of 0 counts as 1: a quotient is truncated toward zero and
/// keeps its low 32 bits, on every target.
template <class D>
class Divisors {
public:
    HWY_INLINE explicit Divisors(hn::Vec<D> divisors) {
        const auto counts = ToDoubles<D>(hn::IfThenElse(divisors == SplatInt<D>(0), SplatInt<D>(1), divisors));
        for (size_t part = 0; part < kParts<D>; ++part)
            reciprocals_[part] = hn::Set(kDoubles, Divisor::kBias) / counts[part];
    }

    /// The quotients of 32-bit dividends fit 32 bits: no reciprocal exceeds the bias by more than two units in its
    /// last place, as those of `Pair` may, which moves a quotient by less than 2^-18. So each target truncates them
    /// alike.
    HWY_INLINE hn::Vec<D> Divide(hn::Vec<D> dividends) const {
        const auto wide = ToDoubles<D>(dividends);
        return FromParts<D>(
            [&](size_t part) { return TruncateWithin32Bits(kTiedInts, wide[part] * reciprocals_[part]); });
    }
    /// Of dividends below 2^34 in magnitude, such as the differences of depths.
    HWY_INLINE hn::Vec<D> DivideWide(const WideDoubles<D>& dividends) const {
        return FromParts<D>([&](size_t part) { return KeepLowBits(hn::Trunc(dividends[part] * reciprocals_[part])); });
    }

    /// The divisors in `a` and those in `b`, at most 2^22 in magnitude, by one division: of the bias by their product,
    /// which a double holds exactly, multiplied by the other one. A quotient then comes out of three roundings, each
    /// within 2^-53 of its value, which the bias of 2^-50 still outweighs at an exact quotient; and it stays within
    /// 2^-49 of the exact one, short of the next integer for dividends below 2^48, as with one reciprocal.
    static HWY_INLINE std::array<Divisors, 2> Pair(hn::Vec<D> a, hn::Vec<D> b) {
        const auto wideA = ToDoubles<D>(hn::IfThenElse(a == SplatInt<D>(0), SplatInt<D>(1), a));
        const auto wideB = ToDoubles<D>(hn::IfThenElse(b == SplatInt<D>(0), SplatInt<D>(1), b));
        WideDoubles<D> ofA, ofB;
        for (size_t part = 0; part < kParts<D>; ++part) {
            const auto both = hn::Set(kDoubles, Divisor::kBias) / (wideA[part] * wideB[part]);
            ofA[part] = wideB[part] * both;
            ofB[part] = wideA[part] * both;
        }
        return {Divisors(ofA), Divisors(ofB)};
    }

private:
    explicit Divisors(const WideDoubles<D>& reciprocals) : reciprocals_(reciprocals) {}

    WideDoubles<D> reciprocals_;
};

/// Divides the differences of light levels as `Divisors` does, but in lanes of floats, which are twice as many and
/// divide in one instruction. A level has at most 8 bits above its fraction, and a ramp down an edge stays between its
/// ends, so a difference a lies below 2^24 in magnitude and is a float exactly, as is a count b up to 2^24. Then the
/// correctly rounded a / b never reaches the integer n above a quotient n - k / b: rounding moves it by at most
/// a / b x 2^-24, less than k / b. A count too large to be a float exactly exceeds every dividend, and the quotient
/// stays below 1.
///
/// Dividing some of the six with the doubles' reciprocals instead, so that the divider and the multipliers would share
/// the work, was slower on Zen 3, and the more so the more of them: with three, 50-pixel Gouraud triangles 0 to 3% and
/// the mesh 2%, at 128 bits and at 256.
static_assert(kLevelBits + ChannelBits(TexturedFormat::Rgb32) <= std::numeric_limits<float>::digits);

template <class D>
class LevelDivisors {
public:
    HWY_INLINE explicit LevelDivisors(hn::Vec<D> divisors)
        : counts_(hn::ConvertTo(kFloats, hn::IfThenElse(divisors == SplatInt<D>(0), SplatInt<D>(1), divisors))) {}

    HWY_INLINE hn::Vec<D> Divide(hn::Vec<D> dividends) const {
        return TruncateWithin32Bits(D(), hn::ConvertTo(kFloats, dividends) / counts_);
    }

private:
    static constexpr hn::Rebind<float, D> kFloats{};
    hn::Vec<decltype(kFloats)> counts_;
};

/// A `Ramp` in each lane.
template <class D>
struct LaneRamps {
    hn::Vec<D> values, steps;

    static HWY_INLINE LaneRamps Of(const Ramp& ramp) { return {SplatInt<D>(ramp.value), SplatInt<D>(ramp.step)}; }

    static HWY_INLINE LaneRamps Load(const TexturedSpans::Ramps& from, int span) {
        return {hn::LoadU(D(), reinterpret_cast<const int32_t*>(&from.values[span])),
                hn::LoadU(D(), reinterpret_cast<const int32_t*>(&from.steps[span]))};
    }

    HWY_INLINE void Store(TexturedSpans::Ramps& to, int span) const {
        hn::StoreU(values, D(), reinterpret_cast<int32_t*>(&to.values[span]));
        hn::StoreU(steps, D(), reinterpret_cast<int32_t*>(&to.steps[span]));
    }

    HWY_INLINE hn::Vec<D> At(hn::Vec<D> positions) const { return values + steps * positions; }
};

/// Depths are unsigned and fill all 32 bits, so their difference needs one more.
template <class D>
HWY_INLINE WideDoubles<D> SubtractDepths(hn::Vec<D> a, hn::Vec<D> b) {
    const auto middle = SplatInt<D>(INT32_MIN);
    const auto wideA = ToDoubles<D>(a ^ middle), wideB = ToDoubles<D>(b ^ middle);
    WideDoubles<D> differences;
    for (size_t part = 0; part < kParts<D>; ++part) differences[part] = wideA[part] - wideB[part];
    return differences;
}

template <class D>
struct TexelPoints {
    hn::Vec<D> columns, rows;
};

/// The perspective divide gives quarter texels.
constexpr int kQuotientBits = 2;

/// What the perspective divide divides by at one position in each span from `span` on: the top 22 bits of 1/w.
template <class D>
HWY_INLINE hn::Vec<D> PerspectiveDivisors(const TexturedSpans& spans, int span, hn::Vec<D> positions) {
    constexpr int kDivisorShift = kInvWBits - (kTextureBits - kQuotientBits);
    return hn::ShiftRight<kDivisorShift>(LaneRamps<D>::Load(spans.ramps[kInvW], span).At(positions));
}

/// The perspective divide, at one position in each span from `span` on, by the divisors there. It is exact to a
/// quarter of a texel.
template <class D>
HWY_INLINE TexelPoints<D> Project(const TexturedSpans& spans, int span, hn::Vec<D> positions, const Divisors<D>& invW) {
    const auto columns = invW.Divide(LaneRamps<D>::Load(spans.ramps[kU], span).At(positions));
    const auto rows = invW.Divide(LaneRamps<D>::Load(spans.ramps[kV], span).At(positions));
    return {hn::ShiftLeft<kTexelBits - kQuotientBits>(columns), hn::ShiftLeft<kTexelBits - kQuotientBits>(rows)};
}

template <class D>
HWY_INLINE TexelPoints<D> Project(const TexturedSpans& spans, int span, hn::Vec<D> positions) {
    return Project<D>(spans, span, positions, Divisors<D>(PerspectiveDivisors<D>(spans, span, positions)));
}

/// Where a vector is a single block of 16 bytes, a side reads a quantity's ramp into one vector, or both its edges'
/// ramps, and shuffles each lane's value and step out of it: with two edges, a byte shuffle does in place of four
/// broadcasts and two choices. Wider vectors shuffle within each block, and would first have to copy the pair into
/// every block. On Zen 3 at 128 bits, 50-pixel Gouraud triangles were so 4 to 7% quicker and the mesh 4%.
template <class D>
constexpr bool kPicksFromOnePair = hn::MaxLanes(D()) * sizeof(int32_t) == 16;

/// One side's edge on each lane's row, and the row counted from that edge's first one. A side that has only one edge
/// on the rows at hand leads with it, and chooses nothing.
template <class D, bool twoEdges>
class LaneSide {
public:
    HWY_INLINE LaneSide(const SideRamps& side, hn::Vec<D> laneRows)
        : above_(side.upper.ramps.data()), below_(side.lower.ramps.data()) {
        if constexpr (twoEdges) {
            upper_ = laneRows < SplatInt<D>(side.middleRow);
            rows_ =
                laneRows - hn::IfThenElse(upper_, SplatInt<D>(side.upper.firstRow), SplatInt<D>(side.lower.firstRow));
            // The bytes of a lane's value in the pair, the upper edge's ramp followed by the lower one's; its step's
            // follow them.
            constexpr int32_t kAboveValue = 0x03020100, kBelowValue = 0x0B0A0908, kToStep = 0x04040404;
            pickValues_ = hn::IfThenElse(upper_, SplatInt<D>(kAboveValue), SplatInt<D>(kBelowValue));
            pickSteps_ = pickValues_ + SplatInt<D>(kToStep);
        } else {
            rows_ = laneRows - SplatInt<D>(side.upper.firstRow);
        }
    }

    HWY_INLINE hn::Vec<D> At(size_t quantity) const {
        const Ramp& above = above_[quantity];
        const Ramp& below = below_[quantity];
        if constexpr (kPicksFromOnePair<D>) {
            const hn::Half<D> ramp;
            const auto upper = hn::LoadU(ramp, reinterpret_cast<const int32_t*>(&above));
            if constexpr (!twoEdges) {
                const auto pair = ZeroExtendVector(D(), upper);
                return LaneRamps<D>{hn::Broadcast<0>(pair), hn::Broadcast<1>(pair)}.At(rows_);
            }
            const auto pair = Combine(D(), hn::LoadU(ramp, reinterpret_cast<const int32_t*>(&below)), upper);
            return LaneRamps<D>{hn::TableLookupBytes(pair, pickValues_), hn::TableLookupBytes(pair, pickSteps_)}.At(
                rows_);
        } else {
            if constexpr (!twoEdges) return LaneRamps<D>::Of(above).At(rows_);
            const LaneRamps<D> ramps{hn::IfThenElse(upper_, SplatInt<D>(above.value), SplatInt<D>(below.value)),
                                     hn::IfThenElse(upper_, SplatInt<D>(above.step), SplatInt<D>(below.step))};
            return ramps.At(rows_);
        }
    }

private:
    // Held here, since a store to the spans might change the side as far as the compiler knows.
    const Ramp* above_;
    const Ramp* below_;
    hn::Mask<D> upper_;
    hn::Vec<D> rows_;
    hn::Vec<D> pickValues_, pickSteps_;
};

/// With the number of quantities known, their loop unrolls and only the depth's takes the wide division. A row has
/// more integer work than divisions, so the integers fill the widest vector. On Zen 3 at 256 bits, taking a last vector
/// that has no row in the upper half of a wide one at the width of a vector of doubles was no quicker (0.99 to 1.04 of
/// the time at 50 pixels).
template <size_t quantities, bool leftHasTwo, bool rightHasTwo>
void InterpolateRowsOf(TexturedSpans& spans, int first, int firstRow, const SideRamps& left, const SideRamps& right) {
    using D = decltype(kWideInts);
    for (int span = first; span < spans.size; span += kLanes<D>) {
        const auto pixels = hn::LoadU(D(), &spans.counts[span]);
        const Divisors<D> counts(pixels);
        const LevelDivisors<D> levelCounts(pixels);
        const auto rows = hn::Iota(D(), 0) + SplatInt<D>(firstRow + span);
        const LaneSide<D, leftHasTwo> leftSide(left, rows);
        const LaneSide<D, rightHasTwo> rightSide(right, rows);
#pragma GCC unroll 16
        for (size_t quantity = 0; quantity < quantities; ++quantity) {
            const auto from = leftSide.At(quantity);
            const auto to = rightSide.At(quantity);
            const auto steps = quantity == kZ       ? counts.DivideWide(SubtractDepths<D>(to, from))
                               : quantity >= kLight ? levelCounts.Divide(to - from)
                                                    : counts.Divide(to - from);
            LaneRamps<D>{from, steps}.Store(spans.ramps[quantity], span);
        }
    }
}

/// The side with the one edge that it has on the rows from `first` to before `end` leading, if it has only one.
std::optional<SideRamps> OneEdge(const SideRamps& side, int first, int end) {
    if (end <= side.middleRow) return side;
    if (first >= side.middleRow ||
        (side.upper.ramps.data() == side.lower.ramps.data() && side.upper.firstRow == side.lower.firstRow))
        return SideRamps{side.lower, side.lower, side.middleRow};
    return std::nullopt;
}

template <size_t quantities>
void InterpolateRowsWith(TexturedSpans& spans, int first, int firstRow, const SideRamps& left, const SideRamps& right) {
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

namespace {

// Entries and the top bits of depths both fit 16 bits, so lanes of 32 compare them as signed.
constexpr hn::CappedTag<int32_t, TexturedSpans::kVector> kEntries;
constexpr hn::Rebind<uint16_t, decltype(kEntries)> kStored;
constexpr hn::RebindToUnsigned<decltype(kEntries)> kDepths;
constexpr int kEntryLanes = kLanes<decltype(kEntries)>;

/// The spans' lanes from `span` on that hold one, as bits from the lowest.
template <class D>
HWY_INLINE uint32_t ToBits(hn::Mask<D> lanes, int span) {
    std::array<uint8_t, 8> bytes{};
    hn::StoreMaskBits(D(), lanes, bytes.data());
    return (uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8) << span;
}

/// Counts the pixels at the start of a span of `count` that the depth test keeps out, from its depth ramp and its
/// first entry, reading up to a vector of entries past its end. The last vector takes no branch on what it finds.
HWY_INLINE int CountHidden(const uint16_t* entries, Ramp z, int count) {
    const auto offsets = hn::Iota(kDepths, 0) * hn::Set(kDepths, z.step);
    const auto passing = [&](int first) {
        const auto tops = hn::ShiftRight<kDepthToEntryShift>(hn::Set(kDepths, z.At(first)) + offsets);
        return hn::BitCast(kEntries, tops) < hn::PromoteTo(kEntries, hn::LoadU(kStored, entries + first));
    };
    // A span of at most a filler's vector, as most are at 50 pixels, is tested whole, with no branch on what it finds:
    // whether a run ends within the first vector of entries is as likely as not where the spans are drawn out of order.
    if (count <= TexturedSpans::kVector) {
        uint32_t passes = uint32_t{1} << count;
        for (int first = 0; first < TexturedSpans::kVector; first += kEntryLanes)
            passes |= ToBits<decltype(kEntries)>(passing(first), first);
        return std::countr_zero(passes);
    }
    // A long run is passed over two vectors to a branch: on Zen 3, 1% quicker at 2,048 pixels front to back.
    int first = 0;
    for (; count - first > 2 * kEntryLanes; first += 2 * kEntryLanes) {
        const auto near = passing(first), far = passing(first + kEntryLanes);
        if (hn::AllFalse(kEntries, hn::Or(near, far))) continue;
        return hn::AllFalse(kEntries, near)
                   ? first + kEntryLanes + static_cast<int>(hn::FindKnownFirstTrue(kEntries, far))
                   : first + static_cast<int>(hn::FindKnownFirstTrue(kEntries, near));
    }
    for (; count - first > kEntryLanes; first += kEntryLanes)
        if (const auto found = passing(first); !hn::AllFalse(kEntries, found))
            return first + static_cast<int>(hn::FindKnownFirstTrue(kEntries, found));
    // None passing is -1, which as a size is the greatest.
    const auto lane = static_cast<size_t>(hn::FindFirstTrue(kEntries, passing(first)));
    return first + static_cast<int>(std::min(lane, static_cast<size_t>(count - first)));
}

/// How many lanes `LanePacker` orders by a table, and the bits that name one lane there.
constexpr int kPackedLanes = 8;
constexpr int kLaneIndexBits = 4;

/// For each set of up to `kPackedLanes` lanes, by their bits, the lanes in order, `kLaneIndexBits` each from the
/// lowest.
constexpr auto kLanesOfBits = [] {
    std::array<uint32_t, 1 << kPackedLanes> lanes{};
    for (uint32_t bits = 0; bits < lanes.size(); ++bits)
        for (uint32_t lane = 0, place = 0; lane < kPackedLanes; ++lane)
            if (bits >> lane & 1) lanes[bits] |= lane << kLaneIndexBits * place++;
    return lanes;
}();
static_assert(kPackedLanes * kLaneIndexBits <= 32);

/// Stores the chosen lanes of vectors in order, at the start of where they go; the lanes after them are undefined.
/// Where a vector has 8 lanes, Highway's own compress copies its table onto the stack at each call, which made 50-pixel
/// triangles drawn out of order twice as slow on Zen 3.
template <class D>
class LanePacker {
public:
    HWY_INLINE explicit LanePacker(hn::Mask<D> chosen)
        : chosen_(chosen), count_(static_cast<int>(hn::CountTrue(D(), chosen))) {
        if constexpr (kLanes<D> <= kPackedLanes) {
            const hn::RebindToUnsigned<D> words;
            std::array<uint8_t, 8> bits{};
            hn::StoreMaskBits(D(), chosen, bits.data());
            const auto places = hn::Iota(words, 0) * hn::Set(words, kLaneIndexBits);
            const auto lanes = hn::Shr(hn::Set(words, kLanesOfBits[bits[0]]), places);
            constexpr uint32_t kLaneIndex = (1u << kLaneIndexBits) - 1;
            sources_ = hn::IndicesFromVec(D(), hn::BitCast(D(), hn::And(lanes, hn::Set(words, kLaneIndex))));
        }
    }

    HWY_INLINE void Store(hn::Vec<D> lanes, int32_t* to) const {
        if constexpr (kLanes<D> <= kPackedLanes) {
            hn::StoreU(hn::TableLookupLanes(lanes, sources_), D(), to);
        } else {
            hn::CompressStore(lanes, chosen_, D(), to);
        }
    }

    HWY_INLINE int GetCount() const { return count_; }

private:
    hn::Mask<D> chosen_;
    int count_;
    decltype(hn::IndicesFromVec(D(), hn::Zero(D()))) sources_;
};

template <bool zBuffer, size_t quantities>
PlacedSpans PlaceWith(TexturedSpans& spans, std::span<const int, TexturedSpans::kRows> columns, Target rows,
                      int pixelBytes) {
    // `rows` is a copy, which no store into the spans can change, and so stays in registers.
    using D = decltype(kWideInts);
    const int size = spans.size;
    const auto width = SplatInt<D>(rows.width);
    std::array<int32_t, TexturedSpans::kRows> firsts, ends;

    // Moves the ramps of the vector of spans from `span` on to their first pixels kept, `kept`, and counts what they
    // keep. A span overhangs where its last vector would stick out; it then keeps its whole vectors.
    const auto toVector = SplatInt<D>(TexturedSpans::kVector - 1);
    auto longest = hn::Zero(D());
    PlacedSpans placed{0, 0};
    // Counts what the vector of spans from `span` on keeps, in the lanes `present`.
    const auto measure = [&](int span, hn::Vec<D> kept, hn::Vec<D> counts, hn::Mask<D> present) HWY_ATTR {
        const auto overhangs = hn::And(present, kept + hn::AndNot(toVector, counts + toVector) > width);
        longest = hn::Max(longest,
                          hn::IfThenElseZero(present, hn::IfThenElse(overhangs, hn::AndNot(toVector, counts), counts)));
        placed.overhanging |= ToBits<D>(overhangs, span);
    };
    const auto keep = [&](int span, hn::Vec<D> kept, hn::Vec<D> lastEnds) HWY_ATTR {
        const auto present = hn::FirstN(D(), size - span);
        hn::StoreU(kept, D(), &firsts[span]);
        // Most spans start in sight and inside the target.
        if (const auto skipped = hn::IfThenElseZero(present, kept - hn::LoadU(D(), &columns[span]));
            !hn::AllTrue(D(), skipped == hn::Zero(D()))) {
#pragma GCC unroll 16
            for (size_t quantity = 0; quantity < quantities; ++quantity) {
                TexturedSpans::Ramps& ramps = spans.ramps[quantity];
                const auto values = LaneRamps<D>::Load(ramps, span).At(skipped);
                hn::StoreU(values, D(), reinterpret_cast<int32_t*>(&ramps.values[span]));
            }
        }
        const auto counts = lastEnds - kept;
        hn::StoreU(counts, D(), &spans.counts[span]);
        measure(span, kept, counts, present);
    };

    // Each span's first pixel kept and its end, clipped to the target, and whether its first pixel is hidden. Most
    // spans start in sight, which one entry a span tells. A vector of spans gathers theirs: on Zen 3, testing each
    // span's entry on its own, with or without its depth from a vector, was 2 to 4% slower at 50 pixels and in the mesh
    // at 256 bits, and 1 to 3% at 128, where a gather is a load for each lane.
    uint32_t hidden = 0;
    for (int span = 0; span < size; span += kLanes<D>) {
        const auto origins = hn::LoadU(D(), &columns[span]);
        const auto lastEnds = hn::Min(hn::Max(origins + hn::LoadU(D(), &spans.counts[span]), hn::Zero(D())), width);
        const auto clipped = hn::Min(hn::Max(origins, hn::Zero(D())), lastEnds);
        if constexpr (zBuffer) {
            // The rows past the last span may lie outside the z-buffer, so their lanes read the first entry instead.
            const auto present = hn::FirstN(D(), size - span);
            const auto rowStarts = (hn::Iota(D(), 0) + SplatInt<D>(span)) * width;
            const auto offsets = hn::IfThenElseZero(present, hn::ShiftLeft<1>(rowStarts + clipped));
            // An entry is the low half of the word that starts with it, which the z-buffer's slack makes room for.
            static_assert(std::endian::native == std::endian::little);
            const auto entries = hn::GatherOffset(D(), reinterpret_cast<const int32_t*>(rows.depths), offsets) &
                                 SplatInt<D>(std::numeric_limits<uint16_t>::max());
            const LaneRamps<D> z = LaneRamps<D>::Load(spans.ramps[kZ], span);
            const auto tops = hn::BitCast(D(), hn::ShiftRight<kDepthToEntryShift>(
                                                   hn::BitCast(hn::RebindToUnsigned<D>(), z.At(clipped - origins))));
            hidden |= ToBits<D>(hn::AndNot(tops < entries, hn::And(present, clipped < lastEnds)), span);
            hn::StoreU(clipped, D(), &firsts[span]);
            hn::StoreU(lastEnds, D(), &ends[span]);
        } else {
            keep(span, clipped, lastEnds);
        }
    }
    // Where a span starts hidden, as when drawing out of order, the spans that keep no pixel are dropped, and the rest
    // move down in order, so that the blocks and the filler pass over none left empty. Each one's row is then kept.
    // On Zen 3 at 256 bits, dropping them only where a hidden run leaves a span empty, which takes a branch of its
    // own, made flat 50-pixel triangles drawn out of order 5 to 7% slower, and Gouraud ones up to 4%, with the
    // functions and loops of both builds aligned alike.
    const bool packs = zBuffer && hidden != 0;
    std::array<int32_t, TexturedSpans::kRows> packedRows;
    if constexpr (zBuffer) {
        // The rest of a leading hidden run, and then every vector of spans. Placing a vector at once where all of its
        // spans start in sight took a branch on the gathered entries, which the drawing order makes unpredictable.
        // Counting the runs of a vector of short spans at once, a span to a lane, was slower on Zen 3 at 256 bits: with
        // a gather of each pixel's entries, flat 50-pixel triangles drawn out of order 8 to 11% and Gouraud ones 1 to
        // 4%; with each span's entries loaded whole and transposed in registers, flat ones 8 to 9%, while Gouraud ones
        // took 0.99 to 1.02 of the time.
        for (uint32_t rest = hidden; rest != 0; rest &= rest - 1) {
            const int span = std::countr_zero(rest);
            const int first = firsts[span];
            const Ramp z = spans.ramps[kZ][span];
            firsts[span] = first + CountHidden(rows.depths + ptrdiff_t{span} * rows.width + first,
                                               {z.At(first - columns[span]), z.step}, ends[span] - first);
        }
        if (!packs) {
            for (int span = 0; span < size; span += kLanes<D>)
                keep(span, hn::LoadU(D(), &firsts[span]), hn::LoadU(D(), &ends[span]));
        } else {
            // Each vector of spans is read before any of its spans is stored, at the same place or below. Measuring
            // the packed lanes and writing their addresses while they are still in registers, instead of reading them
            // back below, was no quicker on Zen 3 at 256 bits: 50-pixel triangles drawn out of order took 0.99 to
            // 1.01 of the time with the functions and loops of both builds aligned alike.
            int packed = 0;
            for (int span = 0; span < size; span += kLanes<D>) {
                const auto kept = hn::LoadU(D(), &firsts[span]);
                const auto counts = hn::LoadU(D(), &ends[span]) - kept;
                const auto present = hn::FirstN(D(), size - span);
                const LanePacker<D> pack(hn::And(present, counts > hn::Zero(D())));
                const auto skipped = hn::IfThenElseZero(present, kept - hn::LoadU(D(), &columns[span]));
#pragma GCC unroll 16
                for (size_t quantity = 0; quantity < quantities; ++quantity) {
                    TexturedSpans::Ramps& ramps = spans.ramps[quantity];
                    const LaneRamps<D> ramp = LaneRamps<D>::Load(ramps, span);
                    pack.Store(ramp.At(skipped), reinterpret_cast<int32_t*>(&ramps.values[packed]));
                    pack.Store(ramp.steps, reinterpret_cast<int32_t*>(&ramps.steps[packed]));
                }
                pack.Store(counts, &spans.counts[packed]);
                pack.Store(kept, &firsts[packed]);
                pack.Store(hn::Iota(D(), 0) + SplatInt<D>(span), &packedRows[packed]);
                packed += pack.GetCount();
            }
            for (int span = 0; span < packed; span += kLanes<D>)
                measure(span, hn::LoadU(D(), &firsts[span]), hn::LoadU(D(), &spans.counts[span]),
                        hn::FirstN(D(), packed - span));
            spans.size = packed;
        }
    }
    placed.longest = hn::GetLane(hn::MaxOfLanes(D(), longest));

    if constexpr (kLanes<D> >= 2) {
        // A vector of spans' addresses at a time, from their offsets in 32 bits, in which a batch's rows fit with room
        // to spare. Writing each span's two pointers in scalar code was 1.6% of the mesh at 128 bits.
        using DOffsets = hn::Rebind<int32_t, hn::Half<D>>;
        using DAddresses = hn::Rebind<int64_t, DOffsets>;
        static_assert(sizeof(uint8_t*) == sizeof(int64_t) && sizeof(uint16_t*) == sizeof(int64_t));
        const auto store = [](hn::Vec<D> offsets, const void* base, void* to) HWY_ATTR {
            std::array<int32_t, kLanes<D>> each;
            hn::StoreU(offsets, D(), each.data());
            const auto bases = hn::Set(DAddresses(), static_cast<int64_t>(reinterpret_cast<uintptr_t>(base)));
            auto* const addresses = static_cast<int64_t*>(to);
            for (int half = 0; half < kLanes<D>; half += kLanes<DOffsets>)
                hn::StoreU(bases + hn::PromoteTo(DAddresses(), hn::LoadU(DOffsets(), &each[half])), DAddresses(),
                           addresses + half);
        };
        for (int span = 0; span < spans.size; span += kLanes<D>) {
            const auto kept = hn::LoadU(D(), &firsts[span]);
            const auto spanRows = packs ? hn::LoadU(D(), &packedRows[span]) : hn::Iota(D(), 0) + SplatInt<D>(span);
            store(spanRows * SplatInt<D>(rows.pitch) + kept * SplatInt<D>(pixelBytes), rows.pixels,
                  &spans.pixels[span]);
            if constexpr (zBuffer) {
                store(hn::ShiftLeft<1>(spanRows * width + kept), rows.depths, &spans.depths[span]);
            } else {
                std::fill_n(&spans.depths[span], kLanes<D>, nullptr);
            }
        }
    } else {
        for (int span = 0; span < spans.size; ++span) {
            const int row = packs ? packedRows[span] : span;
            spans.pixels[span] = rows.pixels + row * rows.pitch + firsts[span] * pixelBytes;
            spans.depths[span] = zBuffer ? rows.depths + ptrdiff_t{row} * rows.width + firsts[span] : nullptr;
        }
    }
    return placed;
}

}  // namespace

PlacedSpans PlaceSpans(TexturedSpans& spans, std::span<const int, TexturedSpans::kRows> columns, const Target& rows,
                       int pixelBytes, int quantities) {
    const bool perspective = quantities == kPerspectiveQuantities;
    if (rows.depths) {
        return perspective ? PlaceWith<true, kPerspectiveQuantities>(spans, columns, rows, pixelBytes)
                           : PlaceWith<true, kGouraudQuantities>(spans, columns, rows, pixelBytes);
    }
    return perspective ? PlaceWith<false, kPerspectiveQuantities>(spans, columns, rows, pixelBytes)
                       : PlaceWith<false, kGouraudQuantities>(spans, columns, rows, pixelBytes);
}

void ProjectBlocks(TexturedSpans& spans, int start, int end) {
    // Most of the work is in the divisions, so the integers are as wide as a vector of doubles, unless that would
    // leave them too few lanes to be worth a vector.
    constexpr size_t kProjectedLanes = std::max<size_t>(hn::MaxLanes(kDoubles), 4);
    using D = hn::CappedTag<int32_t, kProjectedLanes>;
    for (int span = 0; span < spans.size; span += kLanes<D>) {
        const auto counts = hn::LoadU(D(), &spans.counts[span]);
        // A vector of short spans needs only the blocks that its longest reaches. On Zen 3 at 256 bits, projecting
        // every block of a stretch of one filler's vector, so that no branch waited on the longest, made flat 50-pixel
        // triangles 3 to 7% slower. Testing each block's reach in its place, with the multiplications by a start of 0
        // left out, was no quicker: 1.00 to 1.02 of the time for flat ones and 1.02 for the mesh, with the functions
        // and loops of both builds aligned alike.
        const auto present = hn::IfThenElseZero(hn::FirstN(D(), spans.size - span), counts);
        const int longest = hn::GetLane(hn::MaxOfLanes(D(), present));
        if (longest <= start) continue;
        const int last = std::min(end, (longest + kPixelLanes - 1) / kPixelLanes * kPixelLanes);
        // Both ends of the first block, which is all that most short spans have, divide by 1/w together. On Zen 3,
        // 50-pixel plain triangles were so 2 to 5% quicker at 256 bits and Gouraud ones 2% at 128, and the mesh 1%
        // slower at 256.
        auto first = SplatInt<D>(start);
        const auto firstNext = hn::Min(first + SplatInt<D>(TexturedSpans::kBlock), counts);
        const auto [atFirst, atFirstNext] = Divisors<D>::Pair(PerspectiveDivisors<D>(spans, span, first),
                                                              PerspectiveDivisors<D>(spans, span, firstNext));
        TexelPoints<D> from = Project<D>(spans, span, first, atFirst);
        for (int block = 0; start + block * TexturedSpans::kBlock < last; ++block) {
            const auto next = block == 0 ? firstNext : hn::Min(first + SplatInt<D>(TexturedSpans::kBlock), counts);
            const TexelPoints<D> to =
                block == 0 ? Project<D>(spans, span, next, atFirstNext) : Project<D>(spans, span, next);
            // A remainder's step is rounded toward zero; a whole block's has nothing to round. On Zen 3 at 256 bits,
            // sparing this division paid only for plain spans: taking up the rows' reciprocals where a span of one
            // block kept all its pixels, as half the mesh's vectors of spans could, made 50-pixel plain triangles 0 to
            // 1.7% quicker but Gouraud ones 1.3 to 2.9% and the mesh 1.4 to 2% slower; picking the reciprocal of a
            // length up to 8 out of a table held in registers, plain ones 1.2% quicker and Gouraud ones drawn shuffled
            // or front to back 1.4 to 3% slower. At 128 bits, dividing only the lower half of a last vector that has
            // no spans in its upper one was no quicker.
            const Divisors<D> lengths(next - first);
            LaneRamps<D>{from.columns, lengths.Divide(to.columns - from.columns)}.Store(spans.texelColumns[block],
                                                                                        span);
            LaneRamps<D>{from.rows, lengths.Divide(to.rows - from.rows)}.Store(spans.texelRows[block], span);
            first = next;
            from = to;
        }
    }
}

const SpanSetup* GetTable() {
    static constexpr SpanSetup kSetup{&InterpolateRows, &PlaceSpans, &ProjectBlocks};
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
