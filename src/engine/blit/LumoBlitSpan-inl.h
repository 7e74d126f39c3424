// The one loop under every kernel and player: a span of pixels from some source, through an effect, onto a row.
//
// Highway includes this once for each instruction set, hence the guard that toggles.
#if defined(LUMO_BLIT_SPAN_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef LUMO_BLIT_SPAN_INL_H
#undef LUMO_BLIT_SPAN_INL_H
#else
#define LUMO_BLIT_SPAN_INL_H
#endif

#include <hwy/highway.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "engine/blit/LumoBlendTables.h"
#include "engine/blit/LumoBlitJob.h"
#include "engine/blit/LumoPixelState.h"
#include "engine/blit/LumoVectorAbilities-inl.h"

// Marks the outer loop of a kernel or player, into which all of its stages are inlined. Not so in a checked build,
// which would take minutes over the copies.
#ifdef NDEBUG
#define LUMO_BLIT_LOOP HWY_NOINLINE HWY_FLATTEN
#else
#define LUMO_BLIT_LOOP
#endif

HWY_BEFORE_NAMESPACE();
namespace LumoBlit::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;
using LumoVector::HWY_NAMESPACE::kReinterpretsLanes;

template <class Pixel>
using Tag = hn::ScalableTag<Pixel>;
template <class Pixel>
using Vec = hn::Vec<Tag<Pixel>>;
template <class Pixel>
using Selection = hn::Mask<Tag<Pixel>>;

/// Room for the lanes of one vector.
template <class Pixel>
struct alignas(HWY_MAX_BYTES) Lanes {
    Pixel at[HWY_MAX_BYTES / sizeof(Pixel)];
};

// Reaches: how one step of the loop touches memory.

/// Every lane.
template <class Pixel>
struct WholeVector {
    std::size_t GetCount() const { return hn::Lanes(Tag<Pixel>()); }
    Vec<Pixel> Load(const Pixel* from) const { return hn::LoadU(Tag<Pixel>(), from); }
    void Store(Vec<Pixel> pixels, Pixel* to) const { hn::StoreU(pixels, Tag<Pixel>(), to); }

    // Where the masked operations may touch lanes outside the mask, the destination is read and blended instead. There,
    // 32-bit lanes still have a masked store of their own, but it drew a 32-bit keyed sprite almost four times as
    // slowly.
    void StoreWhere(Selection<Pixel> where, Vec<Pixel> pixels, Pixel* to) const {
        if constexpr (HWY_MEM_OPS_MIGHT_FAULT)
            Store(hn::IfThenElse(where, pixels, Load(to)), to);
        else
            hn::BlendedStore(pixels, where, Tag<Pixel>(), to);
    }
};

/// Copies fewer than `kLimit` bytes, a power of two, as two copies of a fixed size that overlap. A copy of any length
/// calls the C library, which costs more than the part of a vector that it moves: so copied, the fills of a flat
/// compiled sprite at 8 bits, most of them shorter than a vector, draw 1.8 times as fast.
template <std::size_t kLimit>
void CopyFew(void* to, const void* from, std::size_t bytes) {
    static_assert(std::has_single_bit(kLimit));
    if constexpr (kLimit > 1) {
        constexpr std::size_t kHalf = kLimit / 2;
        if (bytes < kHalf) return CopyFew<kHalf>(to, from, bytes);
        std::memcpy(to, from, kHalf);
        std::memcpy(static_cast<std::uint8_t*>(to) + bytes - kHalf,
                    static_cast<const std::uint8_t*>(from) + bytes - kHalf, kHalf);
    }
}

/// The first lanes, at the end of a span. Not a byte beyond them is read or written.
template <class Pixel>
struct PartVector {
    static constexpr std::size_t kVectorBytes = hn::MaxLanes(Tag<Pixel>()) * sizeof(Pixel);
    std::size_t count;

    std::size_t GetCount() const { return count; }

    Vec<Pixel> Load(const Pixel* from) const {
        if constexpr (HWY_MEM_OPS_MIGHT_FAULT) {
            Lanes<Pixel> lanes{};
            CopyFew<kVectorBytes>(lanes.at, from, count * sizeof(Pixel));
            return hn::Load(Tag<Pixel>(), lanes.at);
        } else {
            return hn::MaskedLoad(hn::FirstN(Tag<Pixel>(), count), Tag<Pixel>(), from);
        }
    }

    void Store(Vec<Pixel> pixels, Pixel* to) const {
        if constexpr (HWY_MEM_OPS_MIGHT_FAULT) {
            Lanes<Pixel> lanes;
            hn::Store(pixels, Tag<Pixel>(), lanes.at);
            CopyFew<kVectorBytes>(to, lanes.at, count * sizeof(Pixel));
        } else {
            hn::BlendedStore(pixels, hn::FirstN(Tag<Pixel>(), count), Tag<Pixel>(), to);
        }
    }

    void StoreWhere(Selection<Pixel> where, Vec<Pixel> pixels, Pixel* to) const {
        Store(hn::IfThenElse(where, pixels, Load(to)), to);
    }
};

// Formats: how the first `count` pixels of two vectors blend.

/// (a * (15 - level) + b * level) / 15, for channels of up to 8 bits in lanes of 16 or 32.
template <class V>
V Mix(V a, V b, V level) {
    // 65,536 / 15, rounded up: the excess stays below 1 / 15 for every sum up to 15 * 255.
    constexpr int kReciprocal = 4370;
    const hn::DFromV<V> d;
    const V sum = hn::Add(hn::Mul(a, hn::Sub(hn::Set(d, kLumoMaxBlendLevel), level)), hn::Mul(b, level));
    if constexpr (sizeof(hn::TFromV<V>) == 2)
        return hn::MulHigh(sum, hn::Set(d, kReciprocal));
    else
        return hn::ShiftRight<16>(hn::Mul(sum, hn::Set(d, kReciprocal)));
}

/// Mixes the channels of `bits` bits that start at `shifts` in each lane. The other bits become 0.
template <int bits, int... shifts, class V>
V MixChannels(V a, V b, V level) {
    const hn::DFromV<V> d;
    const V channel = hn::Set(d, (1 << bits) - 1);
    V mixed = hn::Zero(d);
    ((mixed = hn::Or(mixed, hn::ShiftLeft<shifts>(Mix(hn::And(hn::ShiftRight<shifts>(a), channel),
                                                      hn::And(hn::ShiftRight<shifts>(b), channel), level)))),
     ...);
    return mixed;
}

/// Mixes the palette's colours and looks the nearest index up again: tables, so lane by lane.
struct Indexed8 {
    using Pixel = std::uint8_t;

    static Vec<Pixel> Blend(Vec<Pixel> source, Vec<Pixel> target, Vec<Pixel> level, std::size_t count) {
        const Tag<Pixel> d;
        Lanes<Pixel> sources, targets, levels;
        hn::Store(source, d, sources.at);
        hn::Store(target, d, targets.at);
        hn::Store(level, d, levels.at);
        for (std::size_t i = 0; i < count; ++i) {
            const LumoChannelTable& mix = LumoBlendTable16[levels.at[i]];
            const LumoTranslatorEntry a = LumoCurrentTranslatorEntries[sources.at[i]];
            const LumoTranslatorEntry b = LumoCurrentTranslatorEntries[targets.at[i]];
            targets.at[i] =
                LumoCurrentColorTable555[mix[a.red][b.red] << 10 | mix[a.green][b.green] << 5 | mix[a.blue][b.blue]];
        }
        return hn::Load(d, targets.at);
    }
};

/// Five bits of each channel: 5-6-5 loses its lowest green bit.
template <int redShift, int greenShift>
struct Rgb16 {
    using Pixel = std::uint16_t;

    static Vec<Pixel> Blend(Vec<Pixel> source, Vec<Pixel> target, Vec<Pixel> level, std::size_t) {
        return MixChannels<5, redShift, greenShift, 0>(source, target, level);
    }
};

using Rgb555 = Rgb16<10, 5>;
using Rgb565 = Rgb16<11, 6>;

/// The top byte stays the destination's.
struct Rgb32 {
    using Pixel = std::uint32_t;

    // A template only so that the 16-bit lanes are compiled where they exist.
    template <class D = Tag<Pixel>>
    static Vec<Pixel> Blend(Vec<Pixel> source, Vec<Pixel> target, Vec<Pixel> level, std::size_t) {
        const D d;
        Vec<Pixel> mixed;
        if constexpr (!kReinterpretsLanes) {
            mixed = MixChannels<8, 16, 8, 0>(source, target, level);
        } else {
            // In 16-bit lanes, where multiplying is cheap and two channels go at once.
            const hn::Repartition<std::uint16_t, D> narrow;
            const auto levels = hn::BitCast(narrow, hn::Or(level, hn::ShiftLeft<16>(level)));
            mixed =
                hn::BitCast(d, MixChannels<8, 8, 0>(hn::BitCast(narrow, source), hn::BitCast(narrow, target), levels));
        }
        const auto top = hn::Set(d, 0xFF000000);
        return hn::Or(hn::AndNot(top, mixed), hn::And(top, target));
    }
};

// Sources: the pixels of a span and, if it has holes, which of them are opaque.

template <class Pixel>
const Pixel* AsPixels(const std::uint8_t* bytes) {
    return reinterpret_cast<const Pixel*>(bytes);
}

template <class Pixel>
struct SolidSource {
    static constexpr bool kHasHoles = false;
    static constexpr bool kKeepsTargetBits = false;
    static constexpr bool kReadsPixels = false;
    Vec<Pixel> pixels;

    template <class Reach>
    Vec<Pixel> Load(Reach, std::size_t) const {
        return pixels;
    }
};

/// A 32-bit word over and over in memory, from the first pixel of the span on, even where its pixels differ.
template <class Pixel>
struct PatternSource {
    static constexpr bool kHasHoles = false;
    static constexpr bool kKeepsTargetBits = false;
    static constexpr bool kReadsPixels = false;
    std::uint32_t pattern;

    template <class Reach>
    Vec<Pixel> Load(Reach, std::size_t at) const {
        // Pixel `at` of the span takes the word's bytes from its own place in the word on.
        constexpr std::size_t kPixelsPerWord = sizeof pattern / sizeof(Pixel);
        const auto word = std::rotr(pattern, static_cast<int>(at % kPixelsPerWord * sizeof(Pixel) * 8));
        if constexpr (!kReinterpretsLanes)
            return hn::Set(Tag<Pixel>(), static_cast<Pixel>(word));
        else
            return hn::BitCast(Tag<Pixel>(), hn::Set(hn::Repartition<std::uint32_t, Tag<Pixel>>(), word));
    }
};

template <class Pixel>
struct OpaqueSource {
    static constexpr bool kHasHoles = false;
    static constexpr bool kKeepsTargetBits = false;
    static constexpr bool kReadsPixels = true;
    const Pixel* pixels;

    template <class Reach>
    Vec<Pixel> Load(Reach reach, std::size_t at) const {
        return reach.Load(pixels + at);
    }
};

template <class Pixel>
struct KeyedSource : OpaqueSource<Pixel> {
    static constexpr bool kHasHoles = true;
    Pixel key;

    template <class Reach>
    Selection<Pixel> GetOpaque(Reach reach, std::size_t at) const {
        return hn::Ne(this->Load(reach, at), hn::Set(Tag<Pixel>(), key));
    }
};

/// Pixels with keep masks, of which only those whose mask is 0 are drawn.
template <class Pixel>
struct GroupSource : OpaqueSource<Pixel> {
    static constexpr bool kHasHoles = true;
    const Pixel* keep;

    template <class Reach>
    Selection<Pixel> GetOpaque(Reach reach, std::size_t at) const {
        return hn::Eq(reach.Load(keep + at), hn::Zero(Tag<Pixel>()));
    }
};

/// Pixels with keep masks, laid over the destination: each bit that a keep mask sets stays the destination's. Its steps
/// never overlap, since a load of what the step before has just stored would wait for it.
template <class Pixel>
struct MergedGroupSource : OpaqueSource<Pixel> {
    static constexpr bool kKeepsTargetBits = true;
    const Pixel* keep;
};

constexpr bool Blends(LumoBlitEffect effect) {
    return effect != LumoBlitEffect::Copy && effect != LumoBlitEffect::Mask;
}

constexpr int GetMaskDepth(LumoBlitEffect effect) {
    if (effect == LumoBlitEffect::DeepMask) return 4;
    return effect == LumoBlitEffect::Mask || effect == LumoBlitEffect::MaskBlend ? 1 : 0;
}

/// Pixels `begin` to `end` of a span.
struct SpanPart {
    std::size_t begin;
    std::size_t end;
};

/// Draws spans on one row of a job.
template <class Format, LumoBlitEffect effect>
class RowPainter {
public:
    using Pixel = typename Format::Pixel;

    RowPainter(const LumoBlitJob& job, int y)
        : row_(reinterpret_cast<Pixel*>(job.destination.GetRow(y))),
          mask_(kMaskBits > 0 ? job.mask.GetRow(job.top + y) : nullptr),
          maskLeft_(static_cast<std::size_t>(job.left)),
          level_(static_cast<Pixel>(job.level)) {}

    /// Draws `count` pixels, from pixel `x` of the row on. A span with holes answers the part of it that the steps
    /// reached, which leaves out the clear ends that were passed over.
    template <class Source>
    auto Paint(const Source& source, std::size_t x, std::size_t count) const {
        const WholeVector<Pixel> whole;
        if constexpr (effect == LumoBlitEffect::Copy && !Source::kHasHoles && !Source::kKeepsTargetBits) {
            // Writing a pixel twice does no harm here, so the steps at both ends may overlap aligned ones between.
            if (const std::size_t step = whole.GetCount(); count >= step) {
                const std::size_t last = count - step;
                const std::size_t misalignment = reinterpret_cast<std::uintptr_t>(row_ + x) / sizeof(Pixel) % step;
                Step(whole, source, 0, x);
                std::size_t at = step - misalignment;
                if constexpr (Source::kReadsPixels)
                    for (; at + (kBlockVectors - 1) * step < last; at += kBlockVectors * step)
                        CopyBlock(source, at, x + at, std::make_index_sequence<kBlockVectors>());
                for (; at < last; at += step) Step(whole, source, at, x + at);
                return Step(whole, source, last, x + last);
            }
        }
        std::size_t at = 0;
        if constexpr (Source::kHasHoles && kPassesClearEnds) {
            const auto isClear = [&](std::size_t from) {
                return hn::AllFalse(Tag<Pixel>(), source.GetOpaque(whole, from));
            };
            while (count - at >= whole.GetCount() && isClear(at)) at += whole.GetCount();
            while (count - at >= whole.GetCount() && isClear(count - whole.GetCount())) count -= whole.GetCount();
        }
        [[maybe_unused]] const SpanPart reached{at, count};
        for (; at + whole.GetCount() <= count; at += whole.GetCount()) Step(whole, source, at, x + at);
        // Kept apart from the loops: where its addresses were worked out ahead of the rows, they took the registers of
        // a keyed row, which drew 4% slower at 16 bits.
        if (at < count) [[unlikely]]
            Step(PartVector<Pixel>{count - at}, source, at, x + at);
        if constexpr (Source::kHasHoles) return reached;
    }

private:
    static constexpr int kMaskBits = GetMaskDepth(effect);

    /// The vectors of a plain copy that are loaded before any of them is stored, so that the loads run ahead of stores
    /// that wait for their lines of the destination. Step by step, a copy of 32-bit pixels takes a fifth longer. Beyond
    /// that, a long copy is bounded by the lines that the caches bring in, one of the destination's for each of the
    /// source's. On a 256-pixel compiled sprite at 32 bits, blocks of eight vectors, fetching the destination's rows
    /// ahead as the keyed kernels do, loads aligned to the source and stores aligned to whole lines of the destination
    /// were none of them faster; `rep movsb` for runs of 64 pixels or more was a quarter slower, and non-temporal
    /// stores of whole lines were 17 times slower. Fetching the source a kilobyte ahead gained about 1% over 74 runs,
    /// which spread over 10%. Where the sprite's lines and the destination's fit the second-level cache, at 128 and
    /// 192 pixels, the sprite draws 8 to 14% faster than SDL's run-length blit; at 256 they outgrow it, a byte takes
    /// SDL 8% longer and this copy 12%, and the lead falls to about 5%.
    static constexpr std::size_t kBlockVectors = 4;

    /// Whether the steps at the ends of a span that would draw nothing, as at the sides of a sprite, are passed over
    /// first, so that they neither read nor write the destination. Each end costs a branch that is hard to foresee,
    /// which pays only at 32 bits: there a keyed sprite draws 7 to 15% faster, at 16 bits no faster, and at 8 slower. A
    /// blend passes over such steps one by one anyway.
    static constexpr bool kPassesClearEnds = sizeof(Pixel) == 4 && !Blends(effect);

    template <class Source, std::size_t... vector>
    void CopyBlock(const Source& source, std::size_t at, std::size_t x, std::index_sequence<vector...>) const {
        const WholeVector<Pixel> whole;
        const std::size_t step = whole.GetCount();
        const std::array<Vec<Pixel>, sizeof...(vector)> block{source.Load(whole, at + vector * step)...};
        (whole.Store(block[vector], row_ + x + vector * step), ...);
    }

    template <class Reach, class Source>
    void Step(Reach reach, const Source& source, std::size_t at, std::size_t x) const {
        constexpr bool kSelects = Source::kHasHoles || kMaskBits == 1;
        const Tag<Pixel> d;
        [[maybe_unused]] Selection<Pixel> drawn = hn::Eq(hn::Zero(d), hn::Zero(d));
        if constexpr (Source::kHasHoles) drawn = source.GetOpaque(reach, at);
        if constexpr (kMaskBits == 1) drawn = hn::And(drawn, hn::Ne(LoadMask(reach, x), hn::Zero(d)));

        Vec<Pixel> pixels = source.Load(reach, at);
        if constexpr (Source::kKeepsTargetBits)
            pixels = hn::Or(hn::And(reach.Load(row_ + x), reach.Load(source.keep + at)), pixels);
        if constexpr (Blends(effect)) {
            if (kSelects && hn::AllFalse(d, drawn)) return;
            pixels = Format::Blend(pixels, reach.Load(row_ + x),
                                   kMaskBits == 4 ? LoadMask(reach, x) : hn::Set(d, level_), reach.GetCount());
        }
        if constexpr (kSelects)
            reach.StoreWhere(drawn, pixels, row_ + x);
        else
            reach.Store(pixels, row_ + x);
    }

    /// The mask's values from pixel `x` of the row on, one in each lane.
    template <class Reach>
    Vec<Pixel> LoadMask(Reach reach, std::size_t x) const {
        Lanes<Pixel> values{};
        for (std::size_t i = 0; i < reach.GetCount(); ++i) {
            const std::size_t bit = (maskLeft_ + x + i) * kMaskBits;
            values.at[i] = static_cast<Pixel>(mask_[bit / 8] >> (8 - kMaskBits - bit % 8) & ((1 << kMaskBits) - 1));
        }
        return hn::Load(Tag<Pixel>(), values.at);
    }

    Pixel* row_;
    const std::uint8_t* mask_;
    std::size_t maskLeft_;
    Pixel level_;
};

template <template <class, LumoBlitEffect> class Routine, LumoBlitEffect effect, class... Arguments>
void RunInFormat(LumoBlitFormat format, const Arguments&... arguments) {
    switch (format) {
        case LumoBlitFormat::Indexed8: return Routine<Indexed8, effect>::Run(arguments...);
        case LumoBlitFormat::Rgb555: return Routine<Rgb555, effect>::Run(arguments...);
        case LumoBlitFormat::Rgb565:
            return Routine<std::conditional_t<Blends(effect), Rgb565, Rgb555>, effect>::Run(arguments...);
        case LumoBlitFormat::Rgb32: return Routine<Rgb32, effect>::Run(arguments...);
    }
}

/// Runs the member of a family, `Routine<Format, effect>::Run`, that a format and an effect name.
template <template <class, LumoBlitEffect> class Routine, class... Arguments>
void RunMember(LumoBlitFormat format, LumoBlitEffect effect, const Arguments&... arguments) {
    using enum LumoBlitEffect;
    switch (effect) {
        case Copy: return RunInFormat<Routine, Copy>(format, arguments...);
        case Blend: return RunInFormat<Routine, Blend>(format, arguments...);
        case Mask: return RunInFormat<Routine, Mask>(format, arguments...);
        case MaskBlend: return RunInFormat<Routine, MaskBlend>(format, arguments...);
        case DeepMask: return RunInFormat<Routine, DeepMask>(format, arguments...);
    }
}

}  // namespace LumoBlit::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
