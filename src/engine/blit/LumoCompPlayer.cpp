#include "engine/blit/LumoCompPlayer.h"

#include <algorithm>

#include "engine/blit/LumoCompRecord.h"
#include "engine/blit/LumoSpans.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/blit/LumoCompPlayer.cpp"
#include <hwy/foreach_target.h>

#include "engine/blit/LumoBlitSpan-inl.h"

HWY_BEFORE_NAMESPACE();
namespace LumoBlit::HWY_NAMESPACE {
namespace {

/// Draws records on a row through the span loop. Like the records, it counts in bytes.
template <class Format, LumoBlitEffect effect>
class RecordPainter {
public:
    HWY_INLINE RecordPainter(const LumoBlitJob& job, int y) : painter_(job, y) {}

    HWY_INLINE void Fill(std::size_t at, std::size_t count, std::uint32_t pattern) const {
        Paint(SolidSource<Pixel>{hn::Set(Tag<Pixel>(), static_cast<Pixel>(pattern))}, at, count);
    }

    HWY_INLINE void Copy(std::size_t at, std::size_t count, const std::uint8_t* pixels) const {
        Paint(OpaqueSource<Pixel>{AsPixels<Pixel>(pixels)}, at, count);
    }

    HWY_INLINE void Group(std::size_t at, std::size_t count, const std::uint8_t* pixels, std::size_t keepOffset) const {
        Paint(GroupSource<Pixel>{{AsPixels<Pixel>(pixels)}, AsPixels<Pixel>(pixels + keepOffset)}, at, count);
    }

private:
    using Pixel = typename Format::Pixel;

    template <class Source>
    HWY_INLINE void Paint(const Source& source, std::size_t at, std::size_t count) const {
        painter_.Paint(source, at / sizeof(Pixel), count / sizeof(Pixel));
    }

    RowPainter<Format, effect> painter_;
};

/// The same for a plain draw into video memory, which goes through the span routines.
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
        LumoMaskCopyPixels(row_ + at, pixels, count, keepOffset / LumoCompRecord::kWordSize);
    }

private:
    std::uint8_t* row_;
};

/// Hands a painter the visible part of every record. Even a whole image is cut at its right edge, which the last group
/// of a row may pass.
template <class Painter>
HWY_NOINLINE void Walk(const std::uint8_t* image, bool clipped, LumoBlitJob job) {
    const auto pixelSize = static_cast<std::size_t>(job.destination.depth / 8);
    const std::size_t left = static_cast<std::size_t>(job.left) * pixelSize;
    const std::size_t right = left + static_cast<std::size_t>(job.destination.width) * pixelSize;

    for (int y = 0; y < job.destination.height; ++y) {
        const Painter painter(job, y);
        LumoCompRecord record = LumoCompRecord::GetFirstOfRow(image, job.top + y);
        std::size_t start = 0;
        if (clipped)
            for (; !record.EndsRow() && start + record.GetCount() <= left; record = record.GetNext())
                start += record.GetCount();

        for (std::size_t x = left; x < right && !record.EndsRow();) {
            const std::size_t size = record.GetCount();
            const std::size_t hidden = x - start;
            const std::size_t count = std::min(size - hidden, right - x);
            const LumoCompRecord next = record.GetNext();
            switch (record.GetCode()) {
                case LumoCompCode::Fill: painter.Fill(x - left, count, record.GetPattern()); break;
                case LumoCompCode::Copy: painter.Copy(x - left, count, record.GetPayload() + hidden); break;
                case LumoCompCode::Group: painter.Group(x - left, count, record.GetGroupPixels() + hidden, size); break;
                default: break;
            }
            x = start += size;
            record = next;
        }
    }
}

template <class Format, LumoBlitEffect effect>
struct Player {
    static void Run(const std::uint8_t* image, bool clipped, const LumoBlitJob& job) {
        Walk<RecordPainter<Format, effect>>(image, clipped, job);
    }
};

}  // namespace

void RunPlayer(LumoCompPlayer player, const std::uint8_t* image, const LumoBlitJob& job) {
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

void LumoCompPlayer::operator()(const std::uint8_t* image, const LumoBlitJob& job) const {
    HWY_DYNAMIC_DISPATCH(RunPlayer)(*this, image, job);
}

#endif
