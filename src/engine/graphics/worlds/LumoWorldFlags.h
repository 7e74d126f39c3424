#pragma once

#include <cstdint>

/// What a kind of gfx world can do. The factory picks a kind by these bits, and canvases store them.
using LumoWorldFlags = uint32_t;

inline constexpr LumoWorldFlags kWorldDeviceContext = 0x0001;  ///< Draws, and is drawn into, through a context.
inline constexpr LumoWorldFlags kWorldCompiled = 0x0010;
inline constexpr LumoWorldFlags kWorldSurface = 0x0040;  ///< A wish only: the factory falls back to other kinds.
inline constexpr LumoWorldFlags kWorldOneBit = 0x0100;
inline constexpr LumoWorldFlags kWorldFourBit = 0x0400;
inline constexpr LumoWorldFlags kWorldWindow = 0x0800;  ///< Shown through the screen palette.
inline constexpr LumoWorldFlags kWorldTexture = 0x1000;
inline constexpr LumoWorldFlags kWorldScreenSurface = 0x2000;

// The flags of each kind. Their other bits only tell the kinds apart.
inline constexpr LumoWorldFlags kPixmapWorldFlags = 0x02AD;
inline constexpr LumoWorldFlags kKeyedPixmapWorldFlags = 0x022F;
inline constexpr LumoWorldFlags kMaskWorldFlags = 0x032D;
inline constexpr LumoWorldFlags kDeepMaskWorldFlags = 0x062D;
inline constexpr LumoWorldFlags kCompBlitterWorldFlags = 0x001A;
inline constexpr LumoWorldFlags kDXSurfaceWorldFlags = 0x604E;
inline constexpr LumoWorldFlags kTextureWorldFlags = 0x100C;
inline constexpr LumoWorldFlags kDXTextureWorldFlags = 0x504E;
inline constexpr LumoWorldFlags kWindowPortWorldFlags = 0x0805;
