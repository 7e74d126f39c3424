// Compiled once for each instruction set, hence the guard that toggles.
#if defined(PADDOCK_TEXTURED_LANES_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef PADDOCK_TEXTURED_LANES_INL_H
#undef PADDOCK_TEXTURED_LANES_INL_H
#else
#define PADDOCK_TEXTURED_LANES_INL_H
#endif

#include <hwy/highway.h>

#include <utility>

#include "engine/blit/LumoVectorAbilities-inl.h"
#include "engine/raster/textured/SpanFillers.h"

// A release build melts the stages into each span filler. Any other calls them: instrumenting 480 copies of every stage
// would take the compiler many minutes.
#if defined(NDEBUG) && !HWY_IS_DEBUG_BUILD
#define TEXTURED_STAGE HWY_INLINE
#else
#define TEXTURED_STAGE HWY_NOINLINE inline
#endif

HWY_BEFORE_NAMESPACE();
namespace textured::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;
using LumoVector::HWY_NAMESPACE::kBroadcastsLoads;
using LumoVector::HWY_NAMESPACE::kGathers;
using LumoVector::HWY_NAMESPACE::kMultiplies16BitLanes;

/// Whatever the format, a pixel is worked on in a 32-bit lane.
inline constexpr hn::CappedTag<uint32_t, TexturedSpans::kVector> kWords;
inline constexpr hn::RebindToSigned<decltype(kWords)> kSignedWords;
inline constexpr int kLanes = static_cast<int>(hn::MaxLanes(kWords));
using Words = hn::Vec<decltype(kWords)>;
using Mask = hn::Mask<decltype(kWords)>;

HWY_INLINE Words Splat(uint32_t value) { return hn::Set(kWords, value); }
HWY_INLINE auto AsSigned(Words words) { return hn::BitCast(kSignedWords, words); }

/// For values below 2^31, where the signed comparison, which every instruction set has, serves.
HWY_INLINE Mask Below(Words a, Words b) { return hn::RebindMask(kWords, AsSigned(a) < AsSigned(b)); }

template <int shift, int bits>
HWY_INLINE Words Field(Words words) {
    return hn::ShiftRight<shift>(words) & Splat((1u << bits) - 1);
}

/// The ramp's value at each of the span's positions.
TEXTURED_STAGE Words Sample(Ramp ramp, Words positions) { return Splat(ramp.value) + Splat(ramp.step) * positions; }

template <class T>
TEXTURED_STAGE Words LoadWidened(const T* from) {
    if constexpr (sizeof(T) == sizeof(uint32_t)) {
        return hn::LoadU(kWords, from);
    } else {
        return hn::PromoteTo(kWords, hn::LoadU(hn::Rebind<T, decltype(kWords)>(), from));
    }
}

/// Stores `fresh` in the chosen lanes, and in the others puts back what was loaded from there.
template <class T>
TEXTURED_STAGE void StoreWhere(Mask chosen, Words fresh, Words loaded, T* to) {
    const Words words = hn::IfThenElse(chosen, fresh, loaded);
    if constexpr (sizeof(T) == sizeof(uint32_t)) {
        hn::StoreU(words, kWords, to);
    } else {
        const hn::Rebind<T, decltype(kWords)> narrow;
        hn::StoreU(hn::TruncateTo(narrow, words), narrow, to);
    }
}

/// The words at the first `needed` indices, at least. A gather costs by the lane and is the dearest thing that a short
/// span does, so the widest vectors leave out the upper lanes where nobody needs them.
HWY_INLINE Words Gather(const uint32_t* words, Words indices, [[maybe_unused]] int needed) {
#if HWY_MAX_BYTES >= 64
    if (constexpr hn::Half<decltype(kWords)> kLower; needed <= kLanes / 2)
        return hn::ZeroExtendVector(kWords, hn::GatherIndex(kLower, words, hn::LowerHalf(AsSigned(indices))));
#endif
    return hn::GatherIndex(kWords, words, AsSigned(indices));
}

/// Without a gather in hardware, each entry is loaded at its own width straight into its lane, which is what the gather
/// would do through memory, and leaves nothing to cut out of a word. Lanes go in and out in pairs, a 64-bit lane at a
/// time, which takes one move between the vector and the scalar registers for every two lanes.
template <class T, size_t... pairs>
HWY_INLINE Words LoadLanes(const T* entries, Words indices, std::index_sequence<pairs...>) {
    if constexpr (kLanes == 1) {
        return Splat(entries[hn::GetLane(indices)]);
    } else {
        const hn::Repartition<uint64_t, decltype(kWords)> kPairs;
        const auto indexPairs = hn::BitCast(kPairs, indices);
        const auto load = [&](size_t pair) {
            const uint64_t both = hn::ExtractLane(indexPairs, pair);
            return uint64_t{entries[static_cast<uint32_t>(both)]} | uint64_t{entries[both >> 32]} << 32;
        };
        auto words = hn::Zero(kPairs);
        ((words = hn::InsertLane(words, pairs, load(pairs))), ...);
        return hn::BitCast(kWords, words);
    }
}

/// The entries of a table of `T`. Only whole words can be gathered, so a narrow entry is cut out of its word.
template <class T>
TEXTURED_STAGE Words LookUp(const void* table, Words indices, int needed = kLanes) {
    if constexpr (!kGathers) {
        return LoadLanes(static_cast<const T*>(table), indices, std::make_index_sequence<(kLanes + 1) / 2>());
    } else if constexpr (sizeof(T) == sizeof(uint32_t)) {
        return Gather(static_cast<const uint32_t*>(table), indices, needed);
    } else {
        constexpr int kPerWordShift = sizeof(T) == 1 ? 2 : 1;
        const Words word = Gather(static_cast<const uint32_t*>(table), hn::ShiftRight<kPerWordShift>(indices), needed);
        const Words firstBit = hn::ShiftLeft<5 - kPerWordShift>(indices) & Splat(31);
        return Field<0, 8 * sizeof(T)>(word >> firstBit);
    }
}

}  // namespace textured::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
