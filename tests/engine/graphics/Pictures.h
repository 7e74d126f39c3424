/*
 * Gives the graphics tests named colours, ready-made palettes and ways to read or write single
 * pixels, so that expected pictures can be written as plain numbers. A test hands such a palette
 * to a world and then reads the world's pixels back as raw values, colours or key flags. The
 * single-pixel readers record a failed read as a test failure and still return a value.
 */
#pragma once

#include <gmock/gmock.h>

#include <random>
#include <vector>

#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/worlds/LumoWorldLock.h"
#include "platform/drawing/DeviceContext.h"
#include "platform/drawing/Screen.h"

using Values = std::vector<uint32_t>;

inline constexpr LumoRGBColor kRed{0xFFFF, 0, 0};
inline constexpr LumoRGBColor kGreen{0, 0xFFFF, 0};
inline constexpr LumoRGBColor kBlue{0, 0, 0xFFFF};
inline constexpr LumoRGBColor kMagenta{0xFFFF, 0, 0xFFFF};

inline void PrintTo(const LumoRGBColor& color, std::ostream* out) {
    *out << "(" << color.red << ", " << color.green << ", " << color.blue << ")";
}

/// To be called before anything asks for the screen device.
inline void SetDesktop(platform::PixelFormat format) {
    ASSERT_FALSE(platform::Screen::Get().SetDesktop({640, 480, format}));
}

inline std::unique_ptr<LumoPalette> MakePalette(const std::vector<LumoRGBColor>& colors) {
    auto palette = std::make_unique<LumoPalette>();
    palette->SetEntries(colors);
    return palette;
}

/// Colours that all differ, and all from those of another seed.
inline std::unique_ptr<LumoPalette> RandomPalette(uint32_t seed, int count = 256) {
    std::mt19937 random(seed);
    std::vector<LumoRGBColor> colors;
    // 37 is odd, so i * 37 reduced to a byte repeats only after 256 steps (i = 7 gives 259, hence
    // 3). The red channel alone keeps the entries apart.
    for (int i = 0; i < count; ++i) colors.push_back(LumoRGBColor::FromBytes(i * 37, random(), random()));
    return MakePalette(colors);
}

/// The raw pixels, row after row.
inline Values GetValues(LumoGfxWorld& world) {
    const LumoPixelLock lock(world);
    const LumoPixelBuffer buffer = lock.GetBuffer();
    Values values;
    for (int y = 0; y < buffer.height; ++y)
        for (int x = 0; x < buffer.width; ++x) values.push_back(buffer.GetValue(x, y));
    return values;
}

/// For pixmaps.
inline void SetValues(LumoGfxWorld& world, const Values& values) {
    const int width = world.GetWidth();
    // Value i fills a one-pixel rectangle whose right and bottom are exclusive: at width 5, i = 7
    // gives {2, 1, 3, 2}.
    for (int i = 0; i < std::ssize(values); ++i)
        world.GetHandle()->GetBitmap().Fill({i % width, i / width, i % width + 1, i / width + 1}, values[i]);
}

inline LumoRGBColor ColorAt(LumoGfxWorld& world, int x, int y) {
    LumoRGBColor color;
    EXPECT_TRUE(world.GetPixelColor(x, y, &color));
    return color;
}

inline bool IsKeyAt(LumoGfxWorld& world, int x, int y) {
    bool isKey = false;
    // A null colour asks for the key flag alone.
    EXPECT_TRUE(world.GetPixelColor(x, y, nullptr, &isKey));
    return isKey;
}
