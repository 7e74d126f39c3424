#include "engine/blit/LumoCompPlayer.h"

#include <algorithm>

#include "engine/blit/LumoCompiledImage.h"
#include "engine/blit/LumoSpans.h"
#include "engine/blit/LumoUnaligned.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/blit/LumoCompPlayer.cpp"
#include <hwy/foreach_target.h>

#include "engine/blit/LumoBlitSpan-inl.h"

HWY_BEFORE_NAMESPACE();
namespace LumoBlit::HWY_NAMESPACE {
namespace {

/// Draws runs on a row through the span loop. Like the runs, it counts in bytes.
///
/// A plain draw stores a run's bytes as they stand: a fill repeats its whole pattern from the first byte drawn, and a
/// group keeps the destination's bits where its keep masks are set. Every other draw works on pixels: a fill is its
/// pattern's first pixel, and a group draws those pixels whose keep mask is 0. Stored images may hold any pattern and
/// any keep masks; the compiler's repeat one pixel and keep whole pixels.
template <class Format, LumoBlitEffect effect>
class RunPainter {
public:
    RunPainter(const LumoBlitJob& job, int y) : row_(job.destination.GetRow(y)), painter_(job, y) {}

    void Fill(std::size_t at, std::size_t count, std::uint32_t pattern) const {
        if constexpr (kPlain)
            Paint(PatternSource<Pixel>{pattern}, at, count);
        else
            Paint(SolidSource<Pixel>{hn::Set(Tag<Pixel>(), static_cast<Pixel>(pattern))}, at, count);
    }

    void Copy(std::size_t at, std::size_t count, const std::uint8_t* pixels) const {
        Paint(OpaqueSource<Pixel>{AsPixels<Pixel>(pixels)}, at, count);
    }

    void Group(std::size_t at, std::size_t count, const std::uint8_t* pixels, std::size_t keepOffset) const {
        if constexpr (kPlain) {
            // Whole vectors, then word by word: part of a vector costs more than the few words that it holds.
            const std::size_t wide = count - count % (hn::Lanes(Tag<Pixel>()) * sizeof(Pixel));
            Paint(MergedGroupSource<Pixel>{{AsPixels<Pixel>(pixels)}, AsPixels<Pixel>(pixels + keepOffset)}, at, wide);
            if (wide < count) LumoMergeSpan(row_ + at + wide, pixels + wide, pixels + keepOffset + wide, count - wide);
        } else {
            Paint(GroupSource<Pixel>{{AsPixels<Pixel>(pixels)}, AsPixels<Pixel>(pixels + keepOffset)}, at, count);
        }
    }

private:
    using Pixel = typename Format::Pixel;
    static constexpr bool kPlain = effect == LumoBlitEffect::Copy;

    template <class Source>
    void Paint(const Source& source, std::size_t at, std::size_t count) const {
        painter_.Paint(source, at / sizeof(Pixel), count / sizeof(Pixel));
    }

    std::uint8_t* row_;
    RowPainter<Format, effect> painter_;
};

/// The same for a plain draw into video memory, which goes through the span routines: they store whole pixels.
class VideoMemoryPainter {
public:
    VideoMemoryPainter(const LumoBlitJob& job, int y) : row_(job.destination.GetRow(y)) {}

    void Fill(std::size_t at, std::size_t count, std::uint32_t pattern) const {
        LumoFillPixels(row_ + at, pattern, count);
    }
    void Copy(std::size_t at, std::size_t count, const std::uint8_t* pixels) const {
        LumoCopyPixels(row_ + at, pixels, count);
    }
    void Group(std::size_t at, std::size_t count, const std::uint8_t* pixels, std::size_t keepOffset) const {
        LumoMaskCopyPixels(row_ + at, pixels, count, keepOffset / LumoCompFormat::kWordSize);
    }

private:
    std::uint8_t* row_;
};

/// Hands a painter the visible part of every run. Of a whole image only groups are cut, which may pass its right edge.
template <class Painter, bool clipped>
LUMO_BLIT_LOOP void PaintRuns(const LumoCompiledImage& image, LumoBlitJob job) {
    if constexpr (!clipped) job.left = job.top = 0;  // As they are; this lets the compiler know.
    const std::uint8_t* const bytes = image.GetBytes().data();
    const auto pixelSize = static_cast<std::size_t>(job.destination.depth / 8);
    const std::size_t left = static_cast<std::size_t>(job.left) * pixelSize;
    const std::size_t right = left + static_cast<std::size_t>(job.destination.width) * pixelSize;

    for (const LumoCompRun& run :
         clipped ? image.GetRuns(job.top, job.top + job.destination.height) : image.GetRuns()) {
        const std::size_t begin = std::max<std::size_t>(run.start, left);
        std::size_t end = std::size_t{run.start} + run.count;
        if (clipped || run.code == LumoCompCode::Group) {
            end = std::min(end, right);
            if (begin >= end) continue;
        }

        const Painter painter(job, run.y - job.top);
        const std::uint8_t* const data = bytes + run.data;
        if (run.code == LumoCompCode::Copy) [[likely]]
            painter.Copy(begin - left, end - begin, data + (begin - run.start));
        else if (run.code == LumoCompCode::Fill)
            painter.Fill(begin - left, end - begin, LumoLoadUnaligned<std::uint32_t>(data));
        else
            painter.Group(begin - left, end - begin, data + (begin - run.start), run.count);
    }
}

template <class Painter>
void Walk(const LumoCompiledImage& image, bool clipped, const LumoBlitJob& job) {
    (clipped ? PaintRuns<Painter, true> : PaintRuns<Painter, false>)(image, job);
}

template <class Format, LumoBlitEffect effect>
struct Player {
    static void Run(const LumoCompiledImage& image, bool clipped, const LumoBlitJob& job) {
        Walk<RunPainter<Format, effect>>(image, clipped, job);
    }
};

}  // namespace

void RunPlayer(LumoCompPlayer player, const LumoCompiledImage& image, const LumoBlitJob& job) {
    if (player.effect == LumoBlitEffect::Copy && LumoVideoMemoryDepth != 0)
        Walk<VideoMemoryPainter>(image, player.clipped, job);
    else
        RunMember<Player>(player.format.value_or(LumoGetBlitFormat(job.destination.depth)), player.effect, image,
                          player.clipped, job);
}

}  // namespace LumoBlit::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

using namespace LumoBlit;

HWY_EXPORT(RunPlayer);

void LumoCompPlayer::operator()(const LumoCompiledImage& image, const LumoBlitJob& job) const {
    HWY_DYNAMIC_DISPATCH(RunPlayer)(*this, image, job);
}

#endif
