#pragma once

#include <initializer_list>
#include <vector>

#include "sample/writers/AnimWriter.h"
#include "sample/writers/MovieEncoder.h"
#include "sample/writers/Picture.h"

/// Pictures of 20 x 12 pixels, each all of one index but for a transparent 4 x 4 at the top left. A row of 20 pixels is
/// padded in memory.
inline std::vector<sample::Picture> Cards(std::initializer_list<uint8_t> indices) {
    std::vector<sample::Picture> cards;
    for (const uint8_t index : indices)
        cards.push_back(sample::Picture(20, 12, index).Fill({0, 0, 4, 4}, sample::kKeyIndex).WithKey());
    return cards;
}

/// A movie of pictures of one size, whose first frame leaves its transparent blocks to the player.
inline sample::Bytes MovieOf(const std::vector<sample::Picture>& pictures) {
    sample::MovieSource source{.width = pictures[0].width, .height = pictures[0].height, .backdrop = sample::kKeyIndex};
    for (const sample::Picture& picture : pictures) source.frames.push_back(picture.pixels);
    return sample::EncodeMovie(source);
}

/// An anim of one sequence.
inline sample::Anim Playing(std::vector<sample::Anim::Frame> frames, bool loops = false) {
    return {.sequences = {{.loops = loops, .frames = std::move(frames)}}};
}

/// An anim that stays on its first image.
inline sample::Anim Still(QxFrameEvents events = {}) { return Playing({{.duration = 0, .events = std::move(events)}}); }
