// Compiled once for each instruction set, hence the guard that toggles.
#if defined(PADDOCK_TEXTURED_PERSPECTIVE_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef PADDOCK_TEXTURED_PERSPECTIVE_INL_H
#undef PADDOCK_TEXTURED_PERSPECTIVE_INL_H
#else
#define PADDOCK_TEXTURED_PERSPECTIVE_INL_H
#endif

#include "engine/raster/textured/Lanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace textured::HWY_NAMESPACE {

constexpr int CountBlocks(int pixels) { return (pixels + TexturedSpan::kBlock - 1) / TexturedSpan::kBlock; }

/// One texel coordinate over a batch: its value at the start of each block, span after span, and its step from there.
struct BlockRamps {
    /// A vector's worth of slack, because they are written a vector at a time.
    static constexpr size_t kCapacity = kBatchSize * TexturedSpan::kLongest / TexturedSpan::kBlock + kLanes;

    int32_t values[kCapacity];
    int32_t steps[kCapacity];
};

struct TexelCoordinates {
    BlockRamps u, v;
};

namespace perspective {

// Here a lane is a block. Doubles hold 32-bit integers exactly, and divide them faster than integer units do.
inline constexpr hn::CappedTag<double, kLanes> kDoubles;
inline constexpr hn::Rebind<int32_t, decltype(kDoubles)> kInts;
using Doubles = hn::Vec<decltype(kDoubles)>;
using Ints = hn::Vec<decltype(kInts)>;

HWY_INLINE Ints Splat(int32_t value) { return hn::Set(kInts, value); }

/// What `Divisor` does, for each lane. A divisor of 0 counts as 1.
HWY_INLINE Doubles Reciprocal(Ints divisors) {
    const Ints safe = hn::IfThenElse(divisors == Splat(0), Splat(1), divisors);
    return hn::Set(kDoubles, Divisor::kBias) / hn::PromoteTo(kDoubles, safe);
}

HWY_INLINE Ints Divide(Ints dividends, Doubles reciprocals) {
    return hn::DemoteTo(kInts, hn::PromoteTo(kDoubles, dividends) * reciprocals);
}

HWY_INLINE Ints Sample(const Ramp& ramp, Ints positions) {
    return Splat(static_cast<int32_t>(ramp.value)) + Splat(static_cast<int32_t>(ramp.step)) * positions;
}

struct TexelPoints {
    Ints u, v;
};

/// The perspective divide. It is exact to a quarter of a texel.
HWY_INLINE TexelPoints Project(const TexturedSpan& span, Ints positions) {
    constexpr int kQuotientBits = 2;
    constexpr int kDivisorShift = kInvWBits - (kTextureBits - kQuotientBits);
    const Doubles w = Reciprocal(hn::ShiftRight<kDivisorShift>(Sample(span.invW, positions)));
    return {hn::ShiftLeft<kTexelBits - kQuotientBits>(Divide(Sample(span.u, positions), w)),
            hn::ShiftLeft<kTexelBits - kQuotientBits>(Divide(Sample(span.v, positions), w))};
}

HWY_INLINE void StoreRamps(Ints from, Ints to, Doubles perPixel, BlockRamps& ramps, int block) {
    hn::StoreU(from, kInts, ramps.values + block);
    hn::StoreU(Divide(to - from, perPixel), kInts, ramps.steps + block);
}

}  // namespace perspective

/// Works out the texel coordinates of every block of a batch. It is the same for all members.
HWY_NOINLINE inline void ProjectBlocks(std::span<const TexturedSpan> spans, TexelCoordinates& coordinates) {
    using namespace perspective;
    constexpr int kBlock = TexturedSpan::kBlock;
    int firstBlock = 0;
    for (const TexturedSpan& span : spans) {
        const Ints end = perspective::Splat(span.count);
        const int blocks = CountBlocks(span.count);
        for (int block = 0; block < blocks; block += static_cast<int>(hn::Lanes(kInts))) {
            const Ints blockIndices = hn::Iota(kInts, 0) + perspective::Splat(block);
            const Ints first = blockIndices * perspective::Splat(kBlock);
            const Ints next = hn::Min(first + perspective::Splat(kBlock), end);
            const TexelPoints from = Project(span, first);
            const TexelPoints to = Project(span, next);
            // A remainder's step is rounded toward zero; a whole block's has no fraction to round.
            const Doubles perPixel = Reciprocal(next - first);
            StoreRamps(from.u, to.u, perPixel, coordinates.u, firstBlock + block);
            StoreRamps(from.v, to.v, perPixel, coordinates.v, firstBlock + block);
        }
        firstBlock += blocks;
    }
}

/// Gives each lane the entry of its pixel's block, the first lane's being `*entries`.
HWY_INLINE Words SpreadBlocks(const int32_t* entries) {
    const Words first = Splat(static_cast<uint32_t>(entries[0]));
    if constexpr (kLanes <= TexturedSpan::kBlock) return first;
    return hn::IfThenElse(hn::FirstN(kWords, TexturedSpan::kBlock), first, Splat(static_cast<uint32_t>(entries[1])));
}

/// The texel column or row of each pixel, wrapped into the texture.
HWY_INLINE Words SampleBlocks(const BlockRamps& ramps, int block, Words inBlock, uint32_t mask) {
    const Words coordinates = SpreadBlocks(ramps.values + block) + SpreadBlocks(ramps.steps + block) * inBlock;
    return hn::BitCast(kWords, hn::ShiftRight<kTexelBits>(AsSigned(coordinates))) & Splat(mask);
}

/// Where in the texture the span's positions fall, the first of them lying in the batch's block `block`.
TEXTURED_STAGE Words LocateTexels(const Texture& texture, const TexelCoordinates& coordinates, int block,
                                  Words positions) {
    const Words inBlock = positions & Splat(TexturedSpan::kBlock - 1);
    const Words rows = SampleBlocks(coordinates.v, block, inBlock, texture.vMask);
    return hn::ShiftLeftSame(rows, texture.rowShift) | SampleBlocks(coordinates.u, block, inBlock, texture.uMask);
}

}  // namespace textured::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
