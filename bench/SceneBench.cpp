// A frame of a game's scene, presented to the window: 200 keyed sprites over a picture at 640x480 and 8 bits, of which
// one moves.

#include <random>

#include "bench/Harness.h"
#include "engine/core/LumoWindowState.h"
#include "engine/graphics/worlds/LumoWorldLock.h"
#include "engine/scene/LumoCanvasBackground.h"
#include "engine/scene/LumoCanvasElement.h"
#include "engine/scene/LumoSortedWorld.h"
#include "engine/scene/LumoViewport.h"
#include "engine/window/LumoWinDisplay.h"

namespace {

constexpr LumoRect kScreen{0, 0, 640, 480};
constexpr int kSpriteCount = 200;
constexpr int kSpriteSize = 32;

/// Fills a canvas with noise wherever `isSolid` says so, and elsewhere with black, which is the key if it has one.
template <class IsSolid>
void Paint(LumoCanvas& canvas, int width, int height, std::optional<LumoRGBColor> key, IsSolid isSolid) {
    canvas.CreateWorld(kKeyedPixmapWorldFlags);
    canvas.CreatePixels(width, height, nullptr, key);
    const LumoPixelLock lock(*canvas.GetWorld());
    const LumoPixelBuffer buffer = lock.GetBuffer();
    std::minstd_rand random;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) buffer.GetRow(y)[x] = isSolid(x, y) ? 1 + random() % 255 : 0;
}

void DrawFrames(benchmark::State& state, LumoRenderMode mode) {
    LumoWinStoreStartInfo();
    LumoWinDisplay display(nullptr, std::make_unique<LumoDisplayCanvas>(), "Sprites");
    LumoCanvas picture;
    Paint(picture, kScreen.Width(), kScreen.Height(), std::nullopt, [](int, int) { return true; });
    LumoCanvas disc;
    Paint(disc, kSpriteSize, kSpriteSize, kLumoBlack, [](int x, int y) {
        constexpr int kRadius = kSpriteSize / 2;
        return (x - kRadius) * (x - kRadius) + (y - kRadius) * (y - kRadius) < kRadius * kRadius;
    });

    LumoSortedWorld world;
    world.SetBackground(std::make_unique<LumoCanvasBackground>(&picture));
    LumoViewport& viewport = world.AddViewport();
    viewport.SetRect(kScreen);
    viewport.SetTarget(&display.GetCanvas());
    world.SetLayerKey(mode);

    constexpr int kRangeX = kScreen.Width() - kSpriteSize;
    constexpr int kRangeY = kScreen.Height() - kSpriteSize;
    std::minstd_rand random;
    for (int id = 0; id < kSpriteCount; ++id) {
        auto* sprite = new LumoCanvasElement(&disc);
        const float x = random() % kRangeX;
        const float y = random() % kRangeY;
        sprite->SetID(id);
        sprite->SetPosition(x, y, id);
        sprite->LinkToWorldAndInvalidate(world);
    }
    world.RenderFrame(true);

    // The mover crosses the whole screen again and again, over some sprites and under others.
    LumoNode& mover = *world.FindByID(kSpriteCount / 2);
    int x = 0;
    int y = 0;
    for (auto _ : state) {
        x = (x + 3) % kRangeX;
        y = (y + 1) % kRangeY;
        mover.SetPosition(x, y, mover.GetZ());
        world.RenderFrame(false);
    }
}

bench::Body In(LumoRenderMode mode) {
    return [mode](benchmark::State& state) { DrawFrames(state, mode); };
}

const bench::Suite kFrames([] {
    bench::Compare("frame/200 sprites/mode 3", In(LumoRenderMode::ChangedParts),
                   {{"frame/200 sprites/mode 0", In(LumoRenderMode::Full), {10, 10}}});
});

}  // namespace
