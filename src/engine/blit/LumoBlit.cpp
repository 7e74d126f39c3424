/*
 * Turns a request to draw part of a picture into a clipped job and hands it to the routine that
 * suits its effect and pixel format. Plain pixels and compiled images share the clipping, the mask
 * check and the choice of effect, and differ only in the table they choose from. The job is made
 * first, and when nothing is left to draw, no routine is chosen or run.
 */
#include "engine/blit/LumoBlit.h"

#include <algorithm>
#include <cassert>

#include "engine/blit/LumoBlendTables.h"
#include "engine/blit/LumoBlitKernel.h"
#include "engine/blit/LumoCompPlayer.h"
#include "engine/blit/LumoCompiledImage.h"
#include "engine/core/LumoError.h"

namespace {

/// A routine for each `LumoBlitEffect` (rows) and `LumoBlitFormat` (columns).
template <class Routine>
using Family = Routine[5][4];

// `Choose` casts the enums straight to indices, so rows and columns must keep the order in which
// `LumoBlitEffect` and `LumoBlitFormat` declare their values.
constexpr Family<LumoBlitKernel> kKernels = {
    {LumoBlitKeyed8, LumoBlitKeyed16, LumoBlitKeyed16, LumoBlitKeyed32},
    {LumoBlitBlend8, LumoBlitBlend555, LumoBlitBlend565, LumoBlitBlend32},
    {LumoBlitMask8, LumoBlitMask16, LumoBlitMask16, LumoBlitMask32},
    {LumoBlitMaskBlend8, LumoBlitMaskBlend555, LumoBlitMaskBlend565, LumoBlitMaskBlend32},
    {LumoBlitDeepMask8, LumoBlitDeepMask555, LumoBlitDeepMask565, LumoBlitDeepMask32},
};

constexpr Family<LumoCompPlayer> kPlayers = {
    {LumoCompPlayCopy, LumoCompPlayCopy, LumoCompPlayCopy, LumoCompPlayCopy},
    {LumoCompPlayBlend8, LumoCompPlayBlend555, LumoCompPlayBlend565, LumoCompPlayBlend32},
    {LumoCompPlayMask8, LumoCompPlayMask16, LumoCompPlayMask16, LumoCompPlayMask32},
    {LumoCompPlayMaskBlend8, LumoCompPlayMaskBlend555, LumoCompPlayMaskBlend565, LumoCompPlayMaskBlend32},
    {LumoCompPlayAlpha8, LumoCompPlayAlpha555, LumoCompPlayAlpha565, LumoCompPlayAlpha32},
};

constexpr Family<LumoCompPlayer> kClippedPlayers = {
    {LumoCompPlayCopyClipped, LumoCompPlayCopyClipped, LumoCompPlayCopyClipped, LumoCompPlayCopyClipped},
    {LumoCompPlayBlend8Clipped, LumoCompPlayBlend555Clipped, LumoCompPlayBlend565Clipped, LumoCompPlayBlend32Clipped},
    {LumoCompPlayMask8Clipped, LumoCompPlayMask16Clipped, LumoCompPlayMask16Clipped, LumoCompPlayMask32Clipped},
    {LumoCompPlayMaskBlend8Clipped, LumoCompPlayMaskBlend555Clipped, LumoCompPlayMaskBlend565Clipped,
     LumoCompPlayMaskBlend32Clipped},
    {LumoCompPlayAlpha8Clipped, LumoCompPlayAlpha555Clipped, LumoCompPlayAlpha565Clipped, LumoCompPlayAlpha32Clipped},
};

// The presence of a blend level decides, not its value: level 0 still chooses a blend, though it
// yields the source's colours. A 4-bit mask wins over any blend level.
LumoBlitEffect GetEffect(const LumoBlitOptions& options) {
    if (!options.mask) return options.blendLevel ? LumoBlitEffect::Blend : LumoBlitEffect::Copy;
    if (options.mask->depth == 4) return LumoBlitEffect::DeepMask;
    return options.blendLevel ? LumoBlitEffect::MaskBlend : LumoBlitEffect::Mask;
}

template <class Routine>
const Routine& Choose(const Family<Routine>& family, int depth, const LumoBlitOptions& options) {
    return family[static_cast<int>(GetEffect(options))][static_cast<int>(LumoGetBlitFormat(depth))];
}

/// `ClipRects` along one axis. Distances are 64 bits wide, since the edges may be any numbers.
bool ClipAxis(int& from, int& fromEnd, int& to, int& toEnd, int bound, int boundEnd, int size) {
    // For example, from -3 to 20 placed at 5, with a size of 16 and bounds of 0 to 10: the shift
    // is 8, the source ends at 16, and the span drawn runs from 8 to 10, read from 0 on.
    const std::int64_t shift = std::int64_t{to} - from;
    const int sourceEnd = std::min(fromEnd, size);
    const std::int64_t begin = std::max<std::int64_t>(std::max(from, 0) + shift, bound);
    const std::int64_t end = std::min<std::int64_t>(sourceEnd + shift, boundEnd);
    // Returning before any assignment leaves the edges of an empty axis as they were.
    if (begin >= end) return false;
    from = static_cast<int>(begin - shift);
    // This end is cut to the picture only, not to the bounds, so it may lie beyond what is drawn.
    fromEnd = sourceEnd;
    to = static_cast<int>(begin);
    toEnd = static_cast<int>(end);
    return true;
}

/// The job that draws `rect` of a picture of the given size; nothing when none of it shows.
std::optional<LumoBlitJob> MakeJob(int width, int height, LumoRect rect, const LumoPixelBuffer& destination, int x,
                                   int y, const LumoBlitOptions& options) {
    // The right and bottom edges are placeholders, since clipping works them out from the source
    // and never reads them.
    LumoRect target{x, y, x, y};
    if (!LumoBlit::ClipRects(rect, target, {0, 0, destination.width, destination.height}, width, height))
        return std::nullopt;
    const LumoPixelBuffer mask = options.mask ? *options.mask : LumoPixelBuffer{};
    // Checked after clipping, so a draw that shows nothing never throws. Left and top are no
    // longer negative here, which leaves only the far edges to compare.
    if (options.mask && (!mask.pixels || mask.width < rect.right || mask.height < rect.bottom))
        throw LumoError(LumoErrorCode::BadCompilerMask);
    return LumoBlitJob{
        .destination = {destination.GetAddress(target.left, target.top), target.right - target.left,
                        target.bottom - target.top, destination.depth, destination.rowBytes},
        .left = rect.left,
        .top = rect.top,
        .level = std::clamp(options.blendLevel.value_or(0), 0, kLumoMaxBlendLevel),
        .mask = mask,
    };
}

}  // namespace

bool LumoBlit::ClipRects(LumoRect& source, LumoRect& destination, const LumoRect& bounds, int sourceWidth,
                         int sourceHeight) {
    // When only the vertical axis fails, the horizontal edges have already been cut, so the
    // rectangles are of no use after a false answer.
    return ClipAxis(source.left, source.right, destination.left, destination.right, bounds.left, bounds.right,
                    sourceWidth) &&
           ClipAxis(source.top, source.bottom, destination.top, destination.bottom, bounds.top, bounds.bottom,
                    sourceHeight);
}

void LumoBlit::Copy(const LumoPixelBuffer& source, const LumoRect& rect, const LumoPixelBuffer& destination, int x,
                    int y, std::optional<std::uint32_t> key, const LumoBlitOptions& options) {
    assert(source.depth == destination.depth);
    const auto job = MakeJob(source.width, source.height, rect, destination, x, y, options);
    if (!job) return;
    // Only this path copes with a source that overlaps its destination; a key, a blend or a mask
    // leads to a kernel.
    if (!key && GetEffect(options) == LumoBlitEffect::Copy)
        LumoBlitCopy(source, *job);
    else
        Choose(kKernels, destination.depth, options)(source, key, *job);
}

void LumoBlit::Play(const LumoCompiledImage& image, const LumoRect& rect, const LumoPixelBuffer& destination, int x,
                    int y, const LumoBlitOptions& options) {
    assert(image.GetDepth() == destination.depth);
    const int width = image.GetWidth(), height = image.GetHeight();
    const auto job = MakeJob(width, height, rect, destination, x, y, options);
    if (!job) return;
    // Clipping never makes the target larger than the picture, so equal sizes mean that nothing
    // was cut and drawing starts at the picture's top-left.
    const bool whole = job->destination.width == width && job->destination.height == height;
    Choose(whole ? kPlayers : kClippedPlayers, destination.depth, options)(image, *job);
}
