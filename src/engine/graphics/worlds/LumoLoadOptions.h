#pragma once

/// What happens to the palette of a stored picture when it is read.
enum class LumoPaletteMode { KeepStored = 0, ConvertToScreen = 1 };

inline LumoPaletteMode LumoLoadPaletteMode = LumoPaletteMode::ConvertToScreen;

/// Whether stored pictures are rebuilt at the screen's depth, or keep their own.
inline bool LumoLoadAtScreenDepth = true;
