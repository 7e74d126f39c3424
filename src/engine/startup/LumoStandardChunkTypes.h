#pragma once

/// Tells the databases how to load palettes, canvases, materials, shapes and sounds.
void LumoRegisterStandardChunkTypes();
