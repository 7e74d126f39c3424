#pragma once

#include <cstdint>
#include <optional>

#include "engine/blit/LumoBlitJob.h"

/// Draws rows of plain pixels, leaving out those that equal a key. `LumoBlit::Copy` prepares the job and chooses.
struct LumoBlitKernel {
    LumoBlitFormat format;
    LumoBlitEffect effect;

    void operator()(const LumoPixelBuffer& source, std::optional<std::uint32_t> key, const LumoBlitJob& job) const;
};

/// The plain copy, at any depth and without a key. The source may overlap the destination.
void LumoBlitCopy(const LumoPixelBuffer& source, const LumoBlitJob& job);

// The C library already suits its moves to the alignment and the processor, and video memory is ordinary memory here.
inline constexpr auto& LumoBlitCopyBytes = LumoBlitCopy;
inline constexpr auto& LumoBlitCopyBlocks = LumoBlitCopy;

inline constexpr LumoBlitKernel LumoBlitKeyed8{LumoBlitFormat::Indexed8, LumoBlitEffect::Copy};
inline constexpr LumoBlitKernel LumoBlitKeyed16{LumoBlitFormat::Rgb555, LumoBlitEffect::Copy};
inline constexpr LumoBlitKernel LumoBlitKeyed32{LumoBlitFormat::Rgb32, LumoBlitEffect::Copy};
inline constexpr LumoBlitKernel LumoBlitBlend8{LumoBlitFormat::Indexed8, LumoBlitEffect::Blend};
inline constexpr LumoBlitKernel LumoBlitBlend555{LumoBlitFormat::Rgb555, LumoBlitEffect::Blend};
inline constexpr LumoBlitKernel LumoBlitBlend565{LumoBlitFormat::Rgb565, LumoBlitEffect::Blend};
inline constexpr LumoBlitKernel LumoBlitBlend32{LumoBlitFormat::Rgb32, LumoBlitEffect::Blend};
inline constexpr LumoBlitKernel LumoBlitMask8{LumoBlitFormat::Indexed8, LumoBlitEffect::Mask};
inline constexpr LumoBlitKernel LumoBlitMask16{LumoBlitFormat::Rgb555, LumoBlitEffect::Mask};
inline constexpr LumoBlitKernel LumoBlitMask32{LumoBlitFormat::Rgb32, LumoBlitEffect::Mask};
inline constexpr LumoBlitKernel LumoBlitMaskBlend8{LumoBlitFormat::Indexed8, LumoBlitEffect::MaskBlend};
inline constexpr LumoBlitKernel LumoBlitMaskBlend555{LumoBlitFormat::Rgb555, LumoBlitEffect::MaskBlend};
inline constexpr LumoBlitKernel LumoBlitMaskBlend565{LumoBlitFormat::Rgb565, LumoBlitEffect::MaskBlend};
inline constexpr LumoBlitKernel LumoBlitMaskBlend32{LumoBlitFormat::Rgb32, LumoBlitEffect::MaskBlend};
inline constexpr LumoBlitKernel LumoBlitDeepMask8{LumoBlitFormat::Indexed8, LumoBlitEffect::DeepMask};
inline constexpr LumoBlitKernel LumoBlitDeepMask555{LumoBlitFormat::Rgb555, LumoBlitEffect::DeepMask};
inline constexpr LumoBlitKernel LumoBlitDeepMask565{LumoBlitFormat::Rgb565, LumoBlitEffect::DeepMask};
inline constexpr LumoBlitKernel LumoBlitDeepMask32{LumoBlitFormat::Rgb32, LumoBlitEffect::DeepMask};
