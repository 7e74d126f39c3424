#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "engine/raster/Lumo3DVertex.h"
#include "engine/raster/textured/FixedPoint.h"

namespace textured {

/// A level for each `LightChannel`.
using Light = std::array<uint32_t, kLightChannels>;

/// The bits of a vertex's colour channel.
inline constexpr int kVertexChannelBits = std::numeric_limits<uint16_t>::digits;

/// The top `channelBits` bits of a vertex's channel.
constexpr uint32_t ToLevel(uint16_t channel, int channelBits) {
    return uint32_t{channel} >> (kVertexChannelBits - channelBits);
}

constexpr Light ExtractVertexColors(const Lumo3DVertex& vertex, int channelBits) {
    const auto level = [channelBits](uint16_t channel) { return ToLevel(channel, channelBits); };
    return {level(vertex.diffuse.red),  level(vertex.diffuse.green),  level(vertex.diffuse.blue),
            level(vertex.specular.red), level(vertex.specular.green), level(vertex.specular.blue)};
}

/// Mixes two channels as (own x (whole - share) + other x share) / whole, with the division folded into the weights.
/// Rounding their unit up keeps that exact for the wholes in use: 15 and 31 on 5-bit channels, 256 on any.
struct MixWeights {
    static constexpr int kFractionBits = 16;

    uint32_t own = 0;
    uint32_t other = 0;
    /// The weights before their unit: own's in the low 16 bits, other's in the high 16.
    uint32_t shares = 0;
    uint32_t unit = 0;

    static constexpr MixWeights Of(uint32_t share, uint32_t whole) {
        const uint32_t unit = ((1u << kFractionBits) + whole - 1) / whole;
        return {(whole - share) * unit, share * unit, (whole - share) | share << 16, unit};
    }
};

/// The drawing area of a frame. Nothing outside it is read or written.
struct Target {
    uint8_t* pixels = nullptr;
    ptrdiff_t pitch = 0;  ///< In bytes.
    int width = 0;
    int height = 0;
    uint16_t* depths = nullptr;  ///< `width` entries a row; none without a z-buffer.

    // Of an 8-bit target's palette.
    const void* indexToColor = nullptr;  ///< 256 words with 5-bit red, green and blue in their first three bytes.
    const void* inverseCube = nullptr;   ///< A byte for each 4-4-4 colour, red the most significant.
};

struct Texture {
    const void* texels = nullptr;  ///< Read a word at a time, so aligned and padded to one.
    int rowShift = 0;              ///< The base-2 logarithm of the texels from one row to the next.
    uint32_t uMask = 0;            ///< Width - 1.
    uint32_t vMask = 0;            ///< Height - 1.
    uint32_t key = 0;
};

}  // namespace textured

/// All that is fixed while one polygon is drawn. A member reads only the values of the stages that it has.
struct TexturedSpanContext {
    textured::Target target;
    textured::Texture texture;
    textured::Light flatLight{};
    textured::MixWeights blend;  ///< The other colour is the target's.
    textured::MixWeights fog;    ///< The other colour is the fog's.
    uint32_t fogRed = 0;
    uint32_t fogGreen = 0;
    uint32_t fogBlue = 0;
};
