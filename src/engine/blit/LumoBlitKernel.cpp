#include "engine/blit/LumoBlitKernel.h"

#include <cstring>
#include <functional>
#include <limits>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/blit/LumoBlitKernel.cpp"
#include <hwy/foreach_target.h>

#include <hwy/cache_control.h>

#include "engine/blit/LumoBlitSpan-inl.h"

HWY_BEFORE_NAMESPACE();
namespace LumoBlit::HWY_NAMESPACE {
namespace {

template <class Format, LumoBlitEffect effect>
struct Kernel {
    using Pixel = typename Format::Pixel;

    /// How many rows ahead the lines of the destination are fetched, at 32 bits. Its rows lie apart, so the processor
    /// does not foresee the first lines of each, and a keyed or blended row reads them before it writes them: fetched
    /// three rows ahead, a 256-pixel keyed sprite draws 10 to 13% faster and a blended one 11 to 14%. At 8 and 16 bits
    /// the same fetches made keyed sprites slower.
    static constexpr int kRowsFetchedAhead = sizeof(Pixel) == 4 ? 3 : 0;
    static constexpr std::size_t kLineBytes = 64;

    /// Fetches the lines of a row of the destination that hold its pixels from `part.begin` to `part.end`.
    static void FetchLines(const std::uint8_t* row, SpanPart part) {
        const auto first = reinterpret_cast<std::uintptr_t>(row + part.begin * sizeof(Pixel)) / kLineBytes * kLineBytes;
        const auto end = reinterpret_cast<std::uintptr_t>(row + part.end * sizeof(Pixel));
        for (std::uintptr_t line = first; line < end; line += kLineBytes)
            hwy::Prefetch(reinterpret_cast<const std::uint8_t*>(line));
    }

    // The descriptions come by value: the compiler must otherwise take every store for a change to them.
    static LUMO_BLIT_LOOP void Run(LumoPixelBuffer source, std::optional<std::uint32_t> key, LumoBlitJob job) {
        const bool keyed = key && *key <= std::numeric_limits<Pixel>::max();
        // A key that no pixel can hold leaves a plain copy.
        if constexpr (effect == LumoBlitEffect::Copy)
            if (!keyed) return LumoBlitCopy(source, job);
        const auto width = static_cast<std::size_t>(job.destination.width);
        // A sprite's outline moves little from one row to the next, so the part of the last row that was drawn
        // foretells the lines that a row ahead will draw on, and only those are fetched. Lines fetched beside them, at
        // the clear sides, cost more than they save: under a 256-pixel disc, where the sides hold 18% of the lines,
        // fetching the whole row made the disc 2 to 5% slower on a quiet machine and up to 8% slower beside other work,
        // and fetching a vector more at each side of the part, 12% slower.
        SpanPart drawn{0, width};
        for (int y = 0; y < job.destination.height; ++y) {
            if (kRowsFetchedAhead > 0 && y + kRowsFetchedAhead < job.destination.height)
                FetchLines(job.destination.GetRow(y + kRowsFetchedAhead), drawn);
            const RowPainter<Format, effect> painter(job, y);
            const OpaqueSource<Pixel> row{AsPixels<Pixel>(source.GetRow(job.top + y)) + job.left};
            if (keyed)
                drawn = painter.Paint(KeyedSource<Pixel>{row, static_cast<Pixel>(*key)}, 0, width);
            else
                painter.Paint(row, 0, width);
        }
    }
};

}  // namespace

void RunKernel(LumoBlitKernel kernel, const LumoPixelBuffer& source, std::optional<std::uint32_t> key,
               const LumoBlitJob& job) {
    RunMember<Kernel>(kernel.format, kernel.effect, source, key, job);
}

}  // namespace LumoBlit::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

using namespace LumoBlit;

HWY_EXPORT(RunKernel);

void LumoBlitKernel::operator()(const LumoPixelBuffer& source, std::optional<std::uint32_t> key,
                                const LumoBlitJob& job) const {
    HWY_DYNAMIC_DISPATCH(RunKernel)(*this, source, key, job);
}

void LumoBlitCopy(const LumoPixelBuffer& source, const LumoBlitJob& job) {
    const LumoPixelBuffer& to = job.destination;
    const int length = to.width * to.depth / 8;
    const std::uint8_t* const from = source.GetAddress(job.left, job.top);
    if (length == to.rowBytes && length == source.rowBytes) {
        std::memmove(to.pixels, from, static_cast<std::size_t>(length) * static_cast<std::size_t>(to.height));
        return;
    }
    // Within one picture, rows are read before they are overwritten.
    const bool upwards = std::less<>()(from, to.pixels);
    for (int step = 0; step < to.height; ++step) {
        const int y = upwards ? to.height - 1 - step : step;
        std::memmove(to.GetRow(y), source.GetAddress(job.left, job.top + y), static_cast<std::size_t>(length));
    }
}

#endif
