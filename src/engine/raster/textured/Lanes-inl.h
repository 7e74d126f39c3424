// Compiled once for each instruction set, hence the guard that toggles.
#if defined(PADDOCK_TEXTURED_LANES_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef PADDOCK_TEXTURED_LANES_INL_H
#undef PADDOCK_TEXTURED_LANES_INL_H
#else
#define PADDOCK_TEXTURED_LANES_INL_H
#endif

#include <hwy/highway.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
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
using LumoVector::HWY_NAMESPACE::kInsertsLoads;
using LumoVector::HWY_NAMESPACE::kMultiplies16BitLanes;

/// Whatever the format, a pixel is worked on in a 32-bit lane.
inline constexpr hn::CappedTag<uint32_t, TexturedSpans::kVector> kWords;
inline constexpr hn::RebindToSigned<decltype(kWords)> kSignedWords;
inline constexpr int kLanes = static_cast<int>(hn::MaxLanes(kWords));
using Words = hn::Vec<decltype(kWords)>;
using Mask = hn::Mask<decltype(kWords)>;
/// The tag of `Words`, for the stages that are templates of it (see `IlluminateIn16BitLanes`).
using WordsTag = std::remove_const_t<decltype(kWords)>;

HWY_INLINE Words Splat(uint32_t value) { return hn::Set(kWords, value); }
HWY_INLINE auto AsSigned(Words words) { return hn::BitCast(kSignedWords, words); }

/// For values below 2^31, where the signed comparison, which every instruction set has, serves.
HWY_INLINE Mask Below(Words a, Words b) { return hn::RebindMask(kWords, AsSigned(a) < AsSigned(b)); }

/// `value` in every lane of a vector that is kept in memory and never written. Not being const, it is read anew after
/// any store, which a loop that is short of registers does as an operand where it is used, in place of building the
/// vector in a register before it or at each use.
template <uint32_t value>
class SplatInMemory {
public:
    static HWY_INLINE Words Get() { return hn::Load(kWords, lanes_.data()); }

private:
    static constexpr std::array<uint32_t, kLanes> Fill() {
        std::array<uint32_t, kLanes> lanes{};
        lanes.fill(value);
        return lanes;
    }

    alignas(64) static inline std::array<uint32_t, kLanes> lanes_ = Fill();
};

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

/// Stores `fresh` in the chosen lanes, and in the others puts back what was loaded from there. Narrowing 16-bit lanes
/// by a demotion, one instruction at 128 bits where cutting them short takes two, made 50-pixel Gouraud triangles on
/// Zen 3 no quicker, from as quick to 2% slower. GCC makes the mask anew from the signs of its bytes before a byte
/// blend whose mask it keeps for a second one, by a pxor and a pcmpgtb; a blend of floats, which takes the mask as it
/// is, made the 16- and 32-bit members at 128 bits up to 5% slower, and a choice of whole lanes in GCC's own vector
/// notation only traded them for another comparison.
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

/// The lanes of a vector, for scalar code that reads a table at each of them; each moved down by `shift` bits as it is
/// read, which saves shifting the vector first.
template <int shift = 0>
class Lanes {
public:
    explicit Lanes(Words words) { hn::Store(words, kWords, words_); }

    /// Read in pairs, which the compiler splits in registers: a load for every two lanes. Kept from that, so that each
    /// lane was loaded back on its own, the 8-bit Gouraud members were 6 to 29% slower on Zen 3, and still 10 to 49%
    /// slower once they fetched a vector ahead.
    uint32_t operator[](int lane) const {
        if constexpr (kLanes == 1) return words_[0] >> shift;
        uint64_t pair;
        std::memcpy(&pair, &words_[lane & ~1], sizeof pair);
        if constexpr (shift == 0) return static_cast<uint32_t>(lane % 2 == 0 ? pair : pair >> 32);
        return lane % 2 == 0 ? static_cast<uint32_t>(pair) >> shift : static_cast<uint32_t>(pair >> (32 + shift));
    }

private:
    HWY_ALIGN uint32_t words_[kLanes];
};

/// A byte for each lane of `Words`.
inline constexpr hn::Rebind<uint8_t, decltype(kWords)> kBytes;
using Bytes = hn::Vec<decltype(kBytes)>;

/// The lanes of a 128-bit vector of words, where some stages take a way of their own (each says why).
inline constexpr int k128BitLanes = 4;

/// A byte for each lane of a vector of at most eight, as the bytes of one word, the first lane's the lowest.
using LaneBytes = std::conditional_t<(kLanes > k128BitLanes), uint64_t, uint32_t>;

/// The bytes of the lanes that each set of a mask's bits chooses, all eight bits of each, where a vector has 128 bits.
inline constexpr auto kChosenBytes = [] {
    std::array<uint32_t, 1u << k128BitLanes> chosen{};
    for (uint32_t bits = 0; bits < chosen.size(); ++bits)
        for (int lane = 0; lane < k128BitLanes; ++lane)
            if ((bits >> lane) & 1) chosen[bits] |= 0xFFu << (8 * lane);
    return chosen;
}();

/// The vector of `entry(kFirst + lane)` for each lane of `d`, a vector of at most 128 bits, each inserted into it. Each
/// lane's place is a constant of its own: a loop here was not unrolled before the places were needed, so that every
/// entry went in through memory, and 32-bit triangles took five times as long.
template <int kFirst, class D, class Entry>
TEXTURED_STAGE hn::Vec<D> InsertLanes(D d, const Entry& entry) {
    return [&]<size_t... kLane>(std::index_sequence<kLane...>) {
        auto entries = hn::Zero(d);
        ((entries = hn::InsertLane(entries, kLane, entry(kFirst + kLane))), ...);
        return entries;
    }
    (std::make_index_sequence<hn::MaxLanes(d)>());
}

/// The vector of `entry(lane)` for each lane, of the entries' own type. Entries that just fill a 128-bit vector, or
/// words that fill two, are inserted into it one by one: stored and loaded as one vector, they had the load wait for
/// every store to be written, since a load cannot take its bytes from more than one store. Narrow entries were put
/// together in two 64-bit registers first, and on Zen 3 at 256 bits, 16-bit triangles were so 7 to 11% quicker plain
/// and, with Gouraud shading, 1 to 3.5% at 50 pixels and 5 to 7% at 2,048 and 20,000; on Zen 5 at 512 bits, where the
/// compiler had stored each register 16 bits at a time, plain 8-bit triangles took a quarter to a half of their time,
/// and Gouraud ones 5 to 16% less, except 50-pixel ones that blend, 17% more, in two or three runs. Words had each been
/// stored on their own: inserted at 256 bits, 32-bit triangles drawn back to front were 2.5 to 6% quicker plain and 0
/// to 4% with Gouraud shading, and the rest, with the 8-bit ones, whose palette entries are words, within 4% either
/// way; at 128 bits, 50-pixel 32-bit triangles were 9% slower so, and are still stored. Other narrow entries are put
/// together in 64-bit registers, eight bytes or four 16-bit entries to each, which costs less than a store for each.
template <class Entry, class T = std::remove_cvref_t<decltype(std::declval<Entry>()(0))>>
TEXTURED_STAGE hn::Vec<hn::Rebind<T, decltype(kWords)>> FromLanesAsIs(const Entry& entry) {
    constexpr hn::Rebind<T, decltype(kWords)> kEntries;
    constexpr size_t k128BitBytes = k128BitLanes * sizeof(uint32_t);
    if constexpr (sizeof(T) == sizeof(uint32_t) && sizeof(T) * kLanes == 2 * k128BitBytes) {
        constexpr hn::Half<decltype(kEntries)> kHalf;
        // Unqualified, and so looked up only where a vector has halves: the scalar target has no `Combine`.
        return Combine(kEntries, InsertLanes<kLanes / 2>(kHalf, entry), InsertLanes<0>(kHalf, entry));
    } else if constexpr (sizeof(T) == sizeof(uint32_t)) {
        HWY_ALIGN uint32_t words[kLanes];
#pragma GCC unroll 16
        for (int lane = 0; lane < kLanes; ++lane) words[lane] = entry(lane);
        return hn::Load(kEntries, words);
    } else if constexpr (sizeof(T) * kLanes == k128BitBytes) {
        // A loop left to unroll, which gave 16-bit members quicker code than `InsertLanes`: with that, their 50-pixel
        // triangles were 2 to 4% slower.
        auto entries = hn::Zero(kEntries);
#pragma GCC unroll 16
        for (int lane = 0; lane < kLanes; ++lane) entries = hn::InsertLane(entries, lane, entry(lane));
        return entries;
    } else {
        constexpr int kPerRegister = std::min(kLanes, static_cast<int>(sizeof(uint64_t) / sizeof(T)));
        HWY_ALIGN uint64_t registers[kLanes / kPerRegister];
#pragma GCC unroll 8
        for (int i = 0; i < kLanes / kPerRegister; ++i) {
            uint64_t entries = 0;
#pragma GCC unroll 8
            for (int lane = 0; lane < kPerRegister; ++lane)
                entries |= uint64_t{entry(i * kPerRegister + lane)} << (8 * sizeof(T) * lane);
            registers[i] = entries;
        }
        return hn::Load(kEntries, reinterpret_cast<const T*>(registers));
    }
}

/// The vector of `entry(lane)` for each lane, widened to a word.
template <class Entry>
TEXTURED_STAGE Words FromLanes(const Entry& entry) {
    if constexpr (sizeof(entry(0)) == sizeof(uint32_t))
        return FromLanesAsIs(entry);
    else
        return hn::PromoteTo(kWords, FromLanesAsIs(entry));
}

/// The entries of a table of `T` at `indices`.
///
/// Every table is read lane by lane, never by the hardware gather. Drawing triangles of 50 to 20,000 pixels on Zen 3,
/// reading 32-bit texels so was 1 to 7% quicker than gathering them; 16-bit texels within 2% either way at 50 and
/// 2,048 pixels and 2 to 7% quicker at 20,000; 8-bit texels, which a gather must cut out of words, 4 to 26% quicker,
/// and the palette entries behind them 8 to 26% for the Gouraud members; the cube that those pack their light through
/// 4 to 15% quicker than gathering the aligned words that hold its bytes. Read so, a table of bytes is also read
/// through into a second table, with no vector between the two. The one gather of the pipeline reads no table: placing
/// a batch's spans reads the z-buffer's entry under each span's first pixel, one a row, where a gather was quicker than
/// reading the rows one by one (`PlaceWith` in the set-up says by how much).
///
/// Where `kInsertsLoads`, an entry narrower than a word goes into the lower part of its lane as it is read, with no
/// register to put the entries together in first: on Zen 3 at 128 bits, 16-bit Gouraud triangles were so 2.5 to 4%
/// quicker at 2,048 and 20,000 pixels and within 1% at 50, and plain 8- and 16-bit ones 1 to 4% quicker.
template <class T, class Wide = WordsTag>
TEXTURED_STAGE Words LookUp(const T* table, Words indices) {
    const Lanes lanes(indices);
    if constexpr (sizeof(T) < sizeof(uint32_t) && kInsertsLoads) {
        constexpr hn::Repartition<T, Wide> kNarrow;
        constexpr int kPerWord = sizeof(uint32_t) / sizeof(T);
        auto words = hn::Zero(kNarrow);
#pragma GCC unroll 16
        for (int lane = 0; lane < kLanes; ++lane) words = hn::InsertLane(words, kPerWord * lane, table[lanes[lane]]);
        return hn::BitCast(kWords, words);
    }
    return FromLanes([&](int lane) { return table[lanes[lane]]; });
}

}  // namespace textured::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
