// Blits through the engine's worlds, with their locks and clipping, beside SDL and pixman on the same pixels.

#include <SDL.h>
#include <pixman.h>

#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/Harness.h"
#include "engine/graphics/worlds/LumoCompBlitterWorld.h"
#include "engine/graphics/worlds/LumoKeyedPixmapWorld.h"

namespace {

constexpr int kDiscSize = 256;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// Drawn from here the disc spans x 101 to 356 and y 57 to 312, wholly inside the screen, so
// clipping is checked but cuts nothing away.
constexpr LumoPoint kPlace{101, 57};  // Aligned to nothing, as sprites are.
constexpr LumoRGBColor kKeyColor{0xFFFF, 0, 0xFFFF};
constexpr int kBlendLevel = 5;
// The weight that SDL and pixman give the disc: 255 * 10 / 15 = 170.
constexpr uint8_t kAlpha = 255 * (15 - kBlendLevel) / 15;

constexpr int kSquareSize = 16;
constexpr int kDitheredEdge = 24;

/// Whether a pixel lies within `inset` pixels of the disc's edge, or further in.
bool IsInDisc(int x, int y, int inset = 0) {
    // Doubled coordinates put the centre between pixels 127 and 128 without fractions, so dx runs
    // over odd numbers from -255 to 255, and `radius`, doubled too, is the diameter. With an inset
    // of 24 it is 208: on the middle row x = 24 gives dx = -207, inside, and x = 23 gives -209,
    // outside.
    const int dx = 2 * x + 1 - kDiscSize, dy = 2 * y + 1 - kDiscSize, radius = kDiscSize - 2 * inset;
    return dx * dx + dy * dy <= radius * radius;
}

/// A disc on the key colour, and a screen to draw it on. The disc is noise; or, drawn flat, squares of one colour with
/// an edge dithered to the background, every other pixel of which is transparent.
struct Stage {
    // The body calls IsOpaque, which reads `flat`; the initializer has set it by then.
    explicit Stage(int depth, bool drawFlat = false) : flat(drawFlat) {
        screen.Create(kScreenWidth, kScreenHeight, nullptr, std::nullopt, depth);
        disc.Create(kDiscSize, kDiscSize, nullptr, kKeyColor, depth);
        const uint32_t key = disc.GetKeyValue().value();
        // At 32 bits the mask is spelled out, since shifting a 32-bit 1 by 32 is undefined, and it
        // leaves the top byte clear.
        const uint32_t colorBits = depth == 32 ? 0xFFFFFF : (1u << depth) - 1;
        // The fixed seed gives every stage of one depth the same noise, so the engine and its
        // peers draw identical pixels in every round.
        std::mt19937 random(1);
        for (int y = 0; y < kDiscSize; ++y) {
            for (int x = 0; x < kDiscSize; ++x) {
                // Stays the key where the disc is transparent. An opaque pixel must never equal
                // the key, or it would vanish: noise is drawn again until it differs, and a flat
                // square that hits the key has its lowest bit flipped, which ends the loop after
                // one pass.
                uint32_t value = key;
                // Unsigned arithmetic wraps, and the mask keeps the low bits: the second square of
                // the top row is 37 * 0x01234567 = 0x2A1907E3, so 0xE3 at 8 bits.
                const uint32_t square = (x / kSquareSize * 37u + y / kSquareSize * 101u) * 0x01234567u & colorBits;
                while (IsOpaque(x, y) && value == key) value = flat ? square ^ (square == key) : random() & colorBits;
                // Copies the low bytes of the value, one, two or four of them, which come first in
                // memory on a little-endian processor.
                std::memcpy(disc.GetBuffer().GetAddress(x, y), &value, depth / 8);
            }
        }
    }

    bool IsOpaque(int x, int y) const {
        // In a flat disc's outer ring only pixels with an even x + y are opaque: on row 128, x =
        // 10 is drawn and x = 11 is not, while from x = 24 the disc is solid.
        return IsInDisc(x, y) && (!flat || IsInDisc(x, y, kDitheredEdge) || (x + y) % 2 == 0);
    }

    /// Whether the screen holds the disc and nothing of its surroundings.
    bool ShowsDisc() {
        // Looks at the disc's bounding square alone. A transparent pixel must have left the screen
        // at 0, so a key that was copied fails here, as does a disc drawn in the wrong place.
        for (int y = 0; y < kDiscSize; ++y)
            for (int x = 0; x < kDiscSize; ++x)
                if (screen.GetBuffer().GetValue(kPlace.x + x, kPlace.y + y) !=
                    (IsOpaque(x, y) ? disc.GetBuffer().GetValue(x, y) : 0))
                    return false;
        return true;
    }

    bool flat;
    LumoKeyedPixmapWorld screen;
    LumoKeyedPixmapWorld disc;
};

enum class Work { Keyed, Compiled, Blended };

void CheckPicture(benchmark::State& state, Stage& stage, Work work) {
    // A blended pixel mixes the disc with what earlier iterations left on the screen, so it
    // matches neither the disc nor 0 and is not compared. An error set here makes the whole bench
    // exit with failure.
    if (work != Work::Blended && !stage.ShowsDisc()) state.SkipWithError("drew something else");
}

// The settings are captured by value because the body runs long after this call returns, once a
// round, each time on a fresh stage.
bench::Body DrawWithEngine(int depth, Work work, bool flat = false) {
    return [depth, work, flat](benchmark::State& state) {
        Stage stage(depth, flat);
        LumoCompBlitterWorld compiled;
        if (work == Work::Compiled) compiled.Create(kDiscSize, kDiscSize, &stage.disc, kKeyColor, depth);
        if (work == Work::Blended) stage.disc.SetBlend(1, kBlendLevel);
        // The cast gives both arms the base type, so the reference binds to the world itself,
        // whichever it is, and the timed loop is the same for all three kinds of work.
        LumoGfxWorld& sprite = work == Work::Compiled ? static_cast<LumoGfxWorld&>(compiled) : stage.disc;
        sprite.DrawTo(stage.screen, kPlace.x, kPlace.y);  // The first draw builds the screen's colour tables.
        for (auto _ : state) sprite.DrawTo(stage.screen, kPlace.x, kPlace.y);
        CheckPicture(state, stage, work);
    };
}

// The surface borrows the buffer's pixels, and freeing it leaves them alone. The buffer's owner
// must therefore outlive it, and what SDL draws can be read back through the engine's world.
auto WrapForSdl(const LumoPixelBuffer& buffer) {
    // None of these formats carries alpha, so in a blended blit the surface's alpha modulation
    // alone sets the weight.
    const Uint32 format = buffer.depth == 8    ? SDL_PIXELFORMAT_INDEX8
                          : buffer.depth == 16 ? SDL_PIXELFORMAT_RGB565
                                               : SDL_PIXELFORMAT_XRGB8888;
    return std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>(
        SDL_CreateRGBSurfaceWithFormatFrom(buffer.pixels, buffer.width, buffer.height, buffer.depth, buffer.rowBytes,
                                           format),
        SDL_FreeSurface);
}

bench::Body DrawWithSdl(int depth, Work work, bool flat = false) {
    return [depth, work, flat](benchmark::State& state) {
        Stage stage(depth, flat);
        const auto screen = WrapForSdl(stage.screen.GetBuffer());
        const auto disc = WrapForSdl(stage.disc.GetBuffer());
        // One palette for both, so that indices are copied as they are.
        if (depth == 8) SDL_SetSurfacePalette(disc.get(), screen->format->palette);
        SDL_SetColorKey(disc.get(), SDL_TRUE, stage.disc.GetKeyValue().value());
        // Only a request: SDL encodes at the first blit, which is why the flag is tested after
        // that one.
        SDL_SetSurfaceRLE(disc.get(), work == Work::Compiled);
        if (work == Work::Blended) {
            SDL_SetSurfaceBlendMode(disc.get(), SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceAlphaMod(disc.get(), kAlpha);
        }
        // SDL writes the clipped rectangle back into `place`, so each draw starts from a new one.
        // The width and height passed in are ignored.
        const auto draw = [&] {
            SDL_Rect place{kPlace.x, kPlace.y, 0, 0};
            return SDL_BlitSurface(disc.get(), nullptr, screen.get(), &place);
        };
        // The first blit chooses the routine and encodes the runs.
        if (draw() != 0) return state.SkipWithError(SDL_GetError());
        // Without this check SDL's ordinary keyed routine could be timed under the name of the
        // run-length one.
        if (work == Work::Compiled && !(disc->flags & SDL_RLEACCEL))
            return state.SkipWithError("no run-length encoding");
        for (auto _ : state) draw();
        CheckPicture(state, stage, work);
    };
}

void BlendWithPixman(benchmark::State& state) {
    Stage stage(32);
    std::vector<uint32_t> pixels;
    // Pixman expects colours premultiplied by alpha. Here alpha is either 255, which leaves the
    // colour as it is, or 0, where the whole pixel must be 0.
    for (int y = 0; y < kDiscSize; ++y)
        for (int x = 0; x < kDiscSize; ++x)
            pixels.push_back(IsInDisc(x, y) ? 0xFF000000 | stage.disc.GetBuffer().GetValue(x, y) : 0);

    using Image = std::unique_ptr<pixman_image_t, decltype(&pixman_image_unref)>;
    const LumoPixelBuffer buffer = stage.screen.GetBuffer();
    // Pixman's channels have 16 bits: 170 * 257 = 43690, or 0xAAAA, is the same share of full
    // scale. As a mask it scales the disc by its alpha alone.
    const pixman_color_t alpha{0, 0, 0, kAlpha * 257};
    // The image reads `pixels` in place, so the vector must be complete before this and is
    // declared earlier to outlive it.
    const Image disc(pixman_image_create_bits(PIXMAN_a8r8g8b8, kDiscSize, kDiscSize, pixels.data(), kDiscSize * 4),
                     pixman_image_unref);
    const Image mask(pixman_image_create_solid_fill(&alpha), pixman_image_unref);
    const Image screen(pixman_image_create_bits(PIXMAN_x8r8g8b8, buffer.width, buffer.height,
                                                reinterpret_cast<uint32_t*>(buffer.pixels), buffer.rowBytes),
                       pixman_image_unref);
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_OVER, disc.get(), mask.get(), screen.get(), 0, 0, 0, 0, kPlace.x, kPlace.y,
                                 kDiscSize, kDiscSize);
}

template <class Copy>
bench::Body CopyScreen(int depth, Copy copy) {
    return [depth, copy](benchmark::State& state) {
        LumoKeyedPixmapWorld from, to;
        for (LumoGfxWorld* world : {&from, &to})
            world->Create(kScreenWidth, kScreenHeight, nullptr, std::nullopt, depth);
        // One copy outside the timing, so that the cost of first use stays out of the loop.
        copy(from, to);
        for (auto _ : state) {
            copy(from, to);
            benchmark::ClobberMemory();
        }
    };
}

// The floors are about 15% under the least that the machines of docs/performance.md reached, rounded down; a list's
// entries are for 8, 16 and 32 bits.
const bench::Suite kBlits([] {
    // The inner parentheses matter: `work + '/'` would move the pointer 47 characters on instead
    // of joining text.
    const auto name = [](const char* work, int depth) { return work + ('/' + std::to_string(depth)); };
    // Depths 8, 16 and 32 divide to 0, 1 and 2.
    const auto at = [](int depth, std::array<double, 3> floors) { return floors[depth / 16]; };
    for (const int depth : {8, 16, 32})
        bench::Compare(name("blit/keyed", depth), DrawWithEngine(depth, Work::Keyed),
                       {{name("SDL/key", depth),
                         DrawWithSdl(depth, Work::Keyed),
                         {at(depth, {12, 6.7, 2.7}), depth == 32 ? 4.0 : 2.0}}});
    // A ratio is the peer's time over the engine's. At 32 bits 0.9 clears the floor of 0.73 but
    // misses the goal of 1.1, so it is reported without failing the run.
    for (const int depth : {8, 16, 32})
        bench::Compare(name("blit/compiled", depth), DrawWithEngine(depth, Work::Compiled),
                       {{name("SDL/RLE", depth),
                         DrawWithSdl(depth, Work::Compiled),
                         {at(depth, {1.0, 0.93, 0.73}), depth == 32 ? 1.1 : 0.9}}});
    // A flat disc is mostly fills and masked groups, of which the noise has none.
    for (const int depth : {8, 16, 32})
        bench::Compare(name("blit/compiled flat", depth), DrawWithEngine(depth, Work::Compiled, true),
                       {{name("SDL/RLE flat", depth),
                         DrawWithSdl(depth, Work::Compiled, true),
                         {at(depth, {1.4, 2.3, 2.1}), 1.2}}});
    // There is no 8-bit row, so the 0 that heads the floors below is never read.
    for (const int depth : {16, 32}) {
        std::vector<bench::Peer> peers{
            {name("SDL/key and alpha", depth), DrawWithSdl(depth, Work::Blended), {at(depth, {0, 37, 21}), 8}}};
        // BlendWithPixman builds a 32-bit stage, so it can stand beside that depth only.
        if (depth == 32) peers.push_back({name("pixman/OVER", depth), BlendWithPixman, {1.8, 1}});
        bench::Compare(name("blit/blended", depth), DrawWithEngine(depth, Work::Blended), peers);
    }

    const auto draw = [](LumoGfxWorld& from, LumoGfxWorld& to) { from.DrawTo(to, 0, 0); };
    // Copies whole rows with any padding in one go, which relies on both worlds having the same
    // row length; CopyScreen creates them alike.
    const auto copyBytes = [](LumoGfxWorld& from, LumoGfxWorld& to) {
        const LumoPixelBuffer buffer = from.GetBuffer();
        std::memcpy(to.GetBuffer().pixels, buffer.pixels, static_cast<size_t>(buffer.rowBytes) * kScreenHeight);
    };
    // The engine may take up to 1 / 0.81, about 1.23 times, as long as memcpy at 8 bits. No floor
    // here lies under the goal of 0.8, so a ratio that clears its floor meets the goal too.
    for (const int depth : {8, 16, 32})
        bench::Compare(name("blit/plain", depth), CopyScreen(depth, draw),
                       {{name("memcpy", depth), CopyScreen(depth, copyBytes), {at(depth, {0.81, 0.82, 0.8}), 0.8}}});
});

}  // namespace
