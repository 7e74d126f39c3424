/*
 * Has the engine's own classes write an indexed picture as the body of a chunk. Both writers first
 * copy pixels, palette and key colour into an engine world, give that world to a canvas or a blit,
 * and collect in a memory stream what it writes. The standard palette is built at compile time and
 * shared by reference.
 */
#include "sample/writers/Picture.h"

#include <algorithm>

#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/worlds/LumoKeyedPixmapWorld.h"
#include "engine/graphics/worlds/LumoWorldLock.h"
#include "engine/stream/LumoMemoryStream.h"
#include "framework/data/QxBlitPicture.h"
#include "framework/data/QxBlitterWorld.h"

namespace sample {
namespace {

constexpr int kDepth = 8;

constexpr Palette MakeStandardPalette() {
    // The cube stays clear of its corners, so that none of its colours is black, white or magenta.
    Palette palette{platform::kBlack};
    // Index 0 stays black. The cube's 6 * 7 * 6 = 252 colours take 1 to 252, which leaves 253 for
    // the grey, 254 for the key and 255 for white, so one more level would overrun them.
    size_t index = 1;
    constexpr uint8_t kSixLevels[] = {24, 64, 104, 144, 184, 224};
    constexpr uint8_t kSevenLevels[] = {24, 56, 88, 120, 152, 184, 216};
    for (const uint8_t red : kSixLevels)
        for (const uint8_t green : kSevenLevels)
            for (const uint8_t blue : kSixLevels) palette[index++] = {red, green, blue};
    palette[index] = {128, 128, 128};
    palette[kKeyIndex] = {255, 0, 255};
    palette.back() = platform::kWhite;
    return palette;
}

/// The picture as the engine holds one.
class EngineCopy {
public:
    explicit EngineCopy(const Picture& picture) {
        std::array<LumoRGBColor, std::tuple_size_v<Palette>> colors;
        std::ranges::transform(picture.palette, colors.begin(), LumoRGBColor::From);
        palette_.SetEntries(colors);
        world_.SetPalette(&palette_);
        // The key goes in as a colour, not as an index, so a second entry of that colour could not
        // be told from it.
        world_.Create(picture.width, picture.height, nullptr,
                      picture.key ? std::optional(colors[*picture.key]) : std::nullopt, kDepth);
        const LumoPixelLock lock(world_);
        // Copying row by row means that the world's rows need not lie exactly `width` bytes apart.
        for (int y = 0; y < picture.height; ++y)
            std::copy_n(picture.pixels.begin() + y * picture.width, picture.width, lock.GetBuffer().GetRow(y));
    }

    LumoGfxWorld& GetWorld() { return world_; }

private:
    // Declared before the world that is given its address, and so destroyed after it.
    LumoPalette palette_;
    LumoKeyedPixmapWorld world_;
};

Bytes Store(LumoCanvas& canvas) {
    LumoMemoryStream body;
    canvas.Write(body);
    return BytesOf(body);
}

}  // namespace

const Palette& StandardPalette() {
    static constexpr Palette kPalette = MakeStandardPalette();
    return kPalette;
}

Picture::Picture(int pixelsAcross, int pixelsDown, uint8_t index, const Palette& colors)
    : width(pixelsAcross), height(pixelsDown), pixels(static_cast<size_t>(width) * height, index), palette(colors) {}

Picture& Picture::Fill(const platform::Rect& area, uint8_t index) {
    // `At` checks only against the whole buffer: in a picture 16 wide, x = 16 on row 0 would
    // silently reach the first pixel of row 1. Clipping first prevents that.
    const platform::Rect inside = Intersect(area, {0, 0, width, height});
    for (int y = inside.top; y < inside.bottom; ++y)
        for (int x = inside.left; x < inside.right; ++x) At(x, y) = index;
    return *this;
}

Picture& Picture::WithKey(uint8_t index) {
    key = index;
    return *this;
}

Bytes WriteCanvas(const Picture& picture) {
    EngineCopy copy(picture);
    LumoCanvas canvas;
    // The canvas only borrows the world, so `copy` is declared first and outlives it.
    canvas.SetBorrowedWorld(&copy.GetWorld());
    return Store(canvas);
}

Bytes WriteBlit(const Picture& picture) {
    EngineCopy copy(picture);
    LumoGfxWorld& source = copy.GetWorld();
    QxBlitPicture blit;
    blit.SetWorld(std::make_unique<QxBlitterWorld>());
    blit.GetWorld()->SetPalette(source.GetPalette());
    blit.CreatePixels(picture.width, picture.height, &source, source.GetKeyColor(), kDepth);
    return Store(blit);
}

}  // namespace sample
