#pragma once

#include "sample/art/Painting.h"

// The pictures that fill the screen, and the title.
namespace sample {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// Where the top left corners of the yard's figures stand. Their shadows are painted into the background.
inline constexpr Vec kHorsePlace = {268, 206};
inline constexpr Vec kHenPlace = {150, 376};
inline constexpr Vec kBellPlace = {240, 210};
inline constexpr Vec kSignpostPlace = {544, 348};

Painting PaintYard();

/// The row along which the horse trots through the dawn.
inline constexpr int kDawnGround = 424;

Painting PaintDawn();
Painting PaintTitle();

}  // namespace sample
