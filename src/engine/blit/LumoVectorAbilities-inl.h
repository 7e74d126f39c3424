// What the instruction set being compiled for can do, for the wide loops that choose their way by it. They test these
// constants, never a target by name, so that each ability is stated once, with its reason.
//
// Highway includes this once for each instruction set, hence the guard that toggles.
#if defined(LUMO_VECTOR_ABILITIES_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef LUMO_VECTOR_ABILITIES_INL_H
#undef LUMO_VECTOR_ABILITIES_INL_H
#else
#define LUMO_VECTOR_ABILITIES_INL_H
#endif

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace LumoVector::HWY_NAMESPACE {

/// A vector can be taken for one of lanes of another width. The scalar target's vector is a single lane of its type.
inline constexpr bool kReinterpretsLanes = HWY_TARGET != HWY_SCALAR;

/// A word in memory is set into every lane by one load, so that a value read anew for each vector costs no register.
inline constexpr bool kBroadcastsLoads = HWY_ARCH_X86 && HWY_TARGET <= HWY_AVX2;

/// 16-bit lanes multiply, keep the upper 16 bits of their products and add products in pairs in single instructions,
/// which take fewer cycles than a 32-bit multiply.
inline constexpr bool kMultiplies16BitLanes = HWY_ARCH_X86 && HWY_TARGET <= HWY_SSE4;

/// A byte or a 16-bit entry in memory goes into any lane of a vector by one instruction, which reads it as it inserts
/// it. A vector of 256 bits has an upper half that such an instruction cannot reach.
inline constexpr bool kInsertsLoads = HWY_TARGET == HWY_SSE4;

/// Doubles and floats truncate toward zero into 32-bit lanes in one instruction, which a demotion or a conversion
/// follows only after clamping them to the greatest 32-bit integer: an instruction or two more on a chain of a few. A
/// lane beyond 32 bits would be undefined.
inline constexpr bool kTruncatesUnclamped = HWY_TARGET == HWY_SSE4 || HWY_TARGET == HWY_AVX2;

#if HWY_TARGET == HWY_SSE4 || HWY_TARGET == HWY_AVX2
HWY_INLINE __m128i TruncateUnclamped(__m128d wholes) { return _mm_cvttpd_epi32(wholes); }
HWY_INLINE __m128i TruncateUnclamped(__m128 wholes) { return _mm_cvttps_epi32(wholes); }
#endif
#if HWY_TARGET == HWY_AVX2
HWY_INLINE __m128i TruncateUnclamped(__m256d wholes) { return _mm256_cvttpd_epi32(wholes); }
HWY_INLINE __m256i TruncateUnclamped(__m256 wholes) { return _mm256_cvttps_epi32(wholes); }
#endif

/// Doubles or floats whose whole parts fit 32 bits, truncated toward zero into the lanes of `ints`, alike on every
/// target.
template <class DInts, class Wholes>
HWY_INLINE hwy::HWY_NAMESPACE::Vec<DInts> TruncateWithin32Bits(DInts ints, Wholes wholes) {
    if constexpr (kTruncatesUnclamped) {
        return hwy::HWY_NAMESPACE::Vec<DInts>{TruncateUnclamped(wholes.raw)};
    } else if constexpr (sizeof(hwy::HWY_NAMESPACE::TFromV<Wholes>) == sizeof(int32_t)) {
        return hwy::HWY_NAMESPACE::ConvertTo(ints, wholes);
    } else {
        return hwy::HWY_NAMESPACE::DemoteTo(ints, wholes);
    }
}

}  // namespace LumoVector::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
