#pragma once

#include <random>

#include "sample/writers/MovieEncoder.h"

/// A movie whose frames each repaint a few patches in one, two or many colours, so that it has every kind of block and
/// no picture can be had without all those before it.
inline sample::MovieSource PatchworkMovie(int width, int height, int frameCount) {
    sample::MovieSource source{.width = width, .height = height};
    std::mt19937 random(7);
    std::vector<uint8_t> picture(static_cast<size_t>(width) * height, 1);
    for (int frame = 0; frame < frameCount; ++frame) {
        for (const unsigned colours : {1, 2, 200}) {
            const unsigned base = random() % 50;
            const int left = static_cast<int>(random() % width);
            const int top = static_cast<int>(random() % height);
            for (int y = top; y < std::min(top + 9, height); ++y)
                for (int x = left; x < std::min(left + 11, width); ++x)
                    picture[y * width + x] = base + random() % colours;
        }
        source.frames.push_back(picture);
    }
    return source;
}

/// Its channels survive the format's six bits.
inline platform::MoviePalette TestPalette(int seed) {
    const auto channel = [](int value) { return static_cast<uint8_t>(value % 64 << 2 | value % 64 >> 4); };
    platform::MoviePalette palette;
    for (int i = 0; i < 256; ++i) palette[i] = {channel(i + seed), channel(i / 4), channel(3 * i + 2 * seed)};
    return palette;
}
