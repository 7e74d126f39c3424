#pragma once

#include <vector>

// Everything that is heard, synthesised as levels from -1 to 1.
namespace sample {

using Levels = std::vector<float>;

inline constexpr int kSampleRate = 22050;

/// A slow waltz on plucked strings, whose end runs into its start.
Levels PlayYardMusic();

/// A rising phrase over the hoofbeats of a trot.
Levels PlayIntro(float seconds, float secondsPerStride);

Levels RingBell();
Levels Whinny();
Levels Cluck();

}  // namespace sample
