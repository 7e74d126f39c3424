#pragma once

#include "engine/graphics/colour/LumoColorTranslator.h"

class LumoPalette;

/// Whether the screen translator matches the screen's palette. Whoever shows a palette clears it.
inline bool LumoScreenTablesValid = false;

/// The translator that mirrors the screen's palette, for 8-bit worlds without a palette of their own.
LumoColorTranslator& LumoScreenTranslator();

/// Brings the screen translator in line with the screen's palette, and sets `LumoScreenTablesValid`.
void LumoRebuildScreenTables();

/// Makes current (LumoPixelState.h) the tables for drawing into an 8-bit world that has this palette, or with none the
/// screen's, building them first if need be. Returns their translator.
const LumoColorTranslator& LumoSelectRasterBuffers(LumoPalette* palette);
