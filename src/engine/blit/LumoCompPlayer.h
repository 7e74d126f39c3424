/*
 * Describes a way of drawing a compiled image as a small constant value: a pixel format, an effect
 * and whether the job may be a part of the image. A call passes that value to code built for the
 * chosen instruction set, which selects a painter from it and walks the image's runs. Each clipped
 * constant is made from its whole-image counterpart, so the two cannot differ in format or effect.
 */
#pragma once

#include <optional>

#include "engine/blit/LumoBlitJob.h"

class LumoCompiledImage;

/// Draws the runs of a compiled image. `LumoBlit::Play` prepares the job and chooses.
struct LumoCompPlayer {
    // An empty format is filled in at each call from the destination's depth. A set one must have
    // pixels of that depth, since run positions are worked out in bytes from the depth and divided
    // by the format's pixel size.
    std::optional<LumoBlitFormat> format;  ///< None for a player that serves every depth.
    LumoBlitEffect effect;
    // When false, only groups are cut, at the right edge. Fills and copies go out at full length,
    // so a job narrower than the image would be written past its width.
    bool clipped = false;  ///< Whether the job may be any part of the image; otherwise it is the whole.

    constexpr LumoCompPlayer Clipped() const { return {format, effect, true}; }

    // With `left` 10 at 16 bits, the part begins at byte 20: a clipped copy run of bytes 16 to 28
    // is drawn from its fifth byte on, into the first 8 bytes of the destination row.
    void operator()(const LumoCompiledImage& image, const LumoBlitJob& job) const;
};

inline constexpr LumoCompPlayer LumoCompPlayCopy{std::nullopt, LumoBlitEffect::Copy};
inline constexpr LumoCompPlayer LumoCompPlayBlend8{LumoBlitFormat::Indexed8, LumoBlitEffect::Blend};
inline constexpr LumoCompPlayer LumoCompPlayBlend555{LumoBlitFormat::Rgb555, LumoBlitEffect::Blend};
inline constexpr LumoCompPlayer LumoCompPlayBlend565{LumoBlitFormat::Rgb565, LumoBlitEffect::Blend};
inline constexpr LumoCompPlayer LumoCompPlayBlend32{LumoBlitFormat::Rgb32, LumoBlitEffect::Blend};
inline constexpr LumoCompPlayer LumoCompPlayMask8{LumoBlitFormat::Indexed8, LumoBlitEffect::Mask};
// The mask effect has this one 16-bit player, while the blending ones have one for each 16-bit
// format.
inline constexpr LumoCompPlayer LumoCompPlayMask16{LumoBlitFormat::Rgb555, LumoBlitEffect::Mask};
inline constexpr LumoCompPlayer LumoCompPlayMask32{LumoBlitFormat::Rgb32, LumoBlitEffect::Mask};
inline constexpr LumoCompPlayer LumoCompPlayMaskBlend8{LumoBlitFormat::Indexed8, LumoBlitEffect::MaskBlend};
inline constexpr LumoCompPlayer LumoCompPlayMaskBlend555{LumoBlitFormat::Rgb555, LumoBlitEffect::MaskBlend};
inline constexpr LumoCompPlayer LumoCompPlayMaskBlend565{LumoBlitFormat::Rgb565, LumoBlitEffect::MaskBlend};
inline constexpr LumoCompPlayer LumoCompPlayMaskBlend32{LumoBlitFormat::Rgb32, LumoBlitEffect::MaskBlend};
inline constexpr LumoCompPlayer LumoCompPlayAlpha8{LumoBlitFormat::Indexed8, LumoBlitEffect::DeepMask};
inline constexpr LumoCompPlayer LumoCompPlayAlpha555{LumoBlitFormat::Rgb555, LumoBlitEffect::DeepMask};
inline constexpr LumoCompPlayer LumoCompPlayAlpha565{LumoBlitFormat::Rgb565, LumoBlitEffect::DeepMask};
inline constexpr LumoCompPlayer LumoCompPlayAlpha32{LumoBlitFormat::Rgb32, LumoBlitEffect::DeepMask};

inline constexpr LumoCompPlayer LumoCompPlayCopyClipped = LumoCompPlayCopy.Clipped();
inline constexpr LumoCompPlayer LumoCompPlayBlend8Clipped = LumoCompPlayBlend8.Clipped();
inline constexpr LumoCompPlayer LumoCompPlayBlend555Clipped = LumoCompPlayBlend555.Clipped();
inline constexpr LumoCompPlayer LumoCompPlayBlend565Clipped = LumoCompPlayBlend565.Clipped();
inline constexpr LumoCompPlayer LumoCompPlayBlend32Clipped = LumoCompPlayBlend32.Clipped();
inline constexpr LumoCompPlayer LumoCompPlayMask8Clipped = LumoCompPlayMask8.Clipped();
inline constexpr LumoCompPlayer LumoCompPlayMask16Clipped = LumoCompPlayMask16.Clipped();
inline constexpr LumoCompPlayer LumoCompPlayMask32Clipped = LumoCompPlayMask32.Clipped();
inline constexpr LumoCompPlayer LumoCompPlayMaskBlend8Clipped = LumoCompPlayMaskBlend8.Clipped();
inline constexpr LumoCompPlayer LumoCompPlayMaskBlend555Clipped = LumoCompPlayMaskBlend555.Clipped();
inline constexpr LumoCompPlayer LumoCompPlayMaskBlend565Clipped = LumoCompPlayMaskBlend565.Clipped();
inline constexpr LumoCompPlayer LumoCompPlayMaskBlend32Clipped = LumoCompPlayMaskBlend32.Clipped();
inline constexpr LumoCompPlayer LumoCompPlayAlpha8Clipped = LumoCompPlayAlpha8.Clipped();
inline constexpr LumoCompPlayer LumoCompPlayAlpha555Clipped = LumoCompPlayAlpha555.Clipped();
inline constexpr LumoCompPlayer LumoCompPlayAlpha565Clipped = LumoCompPlayAlpha565.Clipped();
inline constexpr LumoCompPlayer LumoCompPlayAlpha32Clipped = LumoCompPlayAlpha32.Clipped();
