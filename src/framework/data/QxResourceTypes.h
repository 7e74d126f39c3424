#pragma once

#include <cstdint>

#include "engine/core/LumoFourCC.h"

// The chunk types of the resources that the framework finds by name.

inline constexpr uint32_t kQxCanvasType = LumoFourCC("Canv");
inline constexpr uint32_t kQxBlitType = LumoFourCC("BLIT");
inline constexpr uint32_t kQxSoundType = LumoFourCC("WAVE");
inline constexpr uint32_t kQxScriptType = LumoFourCC("SCR ");

/// An anim's header alone, and its header together with its movie.
inline constexpr uint32_t kQxAnimType = LumoFourCC("QxAn");
inline constexpr uint32_t kQxMovieAnimType = LumoFourCC("QxA2");

/// The movie of a 'QxAn' of the same name. One in the old format comes with the sizes of its images.
inline constexpr uint32_t kQxMovieType = LumoFourCC("SMK2");
inline constexpr uint32_t kQxOldMovieType = LumoFourCC("SMAK");
inline constexpr uint32_t kQxImageSizesType = LumoFourCC("SMKI");
