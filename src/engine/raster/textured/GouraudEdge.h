#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "engine/raster/textured/PerspectiveEdge.h"
#include "engine/raster/textured/TexturedSpanContext.h"

/// What a `PerspectiveEdge` carries, and the diffuse and the specular light of the vertices.
///
/// The levels of a vertex are spread down the edge two at a time, in lanes that the compiler maps onto the vectors of
/// whatever processor it builds for. On Zen 3 that made 50-pixel Gouraud triangles 1 to 4% quicker and the mesh 1 to
/// 2% with the pipeline held to 128 bits, and 1 to 6% and 2% at 256 bits. Two lanes of doubles are what the narrowest
/// of those vectors holds: four at once, which the compiler put together in memory there, were 3% slower instead.
/// Reading each vertex's levels once for both of its edges, with all three edges' other quantities set up first, was
/// 0.5 to 1% slower at 128 bits.
struct GouraudEdge : TexturedEdge<textured::kGouraudQuantities> {
    /// A level is the top `channelBits` bits of a vertex's channel.
    void Setup(const Lumo3DVertex& upper, const Lumo3DVertex& lower, int channelBits) {
        using namespace textured;
        const Divisor rows = TexturedEdge::Setup(upper, lower);
        const Levels from = GetLevels(upper, channelBits);
        const Levels to = GetLevels(lower, channelBits);
        const auto reciprocal = Doubles{} + rows.GetReciprocal();
        static_assert(sizeof(Ramp) == 2 * sizeof(int32_t) && offsetof(Ramp, step) == sizeof(int32_t));
#pragma GCC unroll 3
        for (size_t pair = 0; pair < from.size(); ++pair) {
            const Ints spread = Spread(from[pair], to[pair], reciprocal);
            std::memcpy(&ramps[kLight + 2 * pair], &spread, sizeof(spread));
        }
    }

private:
    using Ints [[gnu::vector_size(16)]] = int32_t;
    using Doubles [[gnu::vector_size(16)]] = double;
    using Channels [[gnu::vector_size(8)]] = uint16_t;
    using PairOfInts [[gnu::vector_size(8)]] = int32_t;

    /// A vertex's levels in `LightChannel` order, two in the first lanes of each vector.
    using Levels = std::array<Ints, textured::kLightChannels / 2>;

    static Levels GetLevels(const Lumo3DVertex& vertex, int channelBits) {
        static_assert(offsetof(Lumo3DVertex, specular) == offsetof(Lumo3DVertex, diffuse) + sizeof(LumoRGBColor));
        static_assert(sizeof(LumoRGBColor) == 3 * sizeof(uint16_t));
        const auto* channels = reinterpret_cast<const std::byte*>(&vertex) + offsetof(Lumo3DVertex, diffuse);
        const int shift = textured::kVertexChannelBits - channelBits;
        Levels levels;
#pragma GCC unroll 3
        for (size_t pair = 0; pair < levels.size(); ++pair) {
            Channels two{};
            std::memcpy(&two, channels + pair * 2 * sizeof(uint16_t), 2 * sizeof(uint16_t));
            // Each channel beside a 0, which makes it a 32-bit lane of the same value.
            static_assert(std::endian::native == std::endian::little);
            const auto words = __builtin_shufflevector(two, Channels{}, 0, 4, 1, 5, 2, 6, 3, 7);
            std::memcpy(&levels[pair], &words, sizeof(words));
            levels[pair] >>= shift;
        }
        return levels;
    }

    /// The `Ramp`s that `Divisor::Spread` gives the first two lanes, as they lie in memory. A change lies below 2^24 in
    /// magnitude, so its product with the reciprocal is the one that `Divisor::Divide` truncates, and its quotient fits
    /// 32 bits.
    static Ints Spread(Ints lowest, Ints highest, Doubles reciprocal) {
        using textured::kLevelBits;
        const Ints change = (highest - lowest) << kLevelBits;
        const PairOfInts firstTwo = __builtin_shufflevector(change, change, 0, 1);
        const auto quotients =
            __builtin_convertvector(__builtin_convertvector(firstTwo, Doubles) * reciprocal, PairOfInts);
        const Ints steps = __builtin_shufflevector(quotients, PairOfInts{}, 0, 1, 2, 3);
        return __builtin_shufflevector(lowest << kLevelBits, steps, 0, 4, 1, 5);
    }
};
