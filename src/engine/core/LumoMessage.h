#pragma once

#include <cstdint>

/// The number of a message. The engine's are negative; the framework and the game add their own. A message's parameter
/// belongs to the sender and is good for the length of the call.
using LumoMessage = int32_t;

inline constexpr LumoMessage kQuitRequested = -100;  ///< No parameter.
inline constexpr LumoMessage kWindowEvent = -101;    ///< LumoEvent, as are the next four.
inline constexpr LumoMessage kMouseDown = -102;
inline constexpr LumoMessage kMouseUp = -103;
inline constexpr LumoMessage kKeyDown = -104;
inline constexpr LumoMessage kKeyUp = -105;
inline constexpr LumoMessage kRawWindowMessage = -108;  ///< The window message that was not translated.
inline constexpr LumoMessage kFocusLost = -109;         ///< No parameter.

inline constexpr LumoMessage kPaletteReplaced = -200;  ///< LumoPalette, as are the next three.
inline constexpr LumoMessage kPaletteChanged = -201;
inline constexpr LumoMessage kPaletteWillChange = -202;
inline constexpr LumoMessage kPaletteChangeDone = -203;

inline constexpr LumoMessage kMemoryWanted = -300;  ///< No parameter.

inline constexpr LumoMessage kDisplayModeSet = -500;  ///< No parameter, nor have the next two.
inline constexpr LumoMessage kDisplayModeLeaving = -501;
inline constexpr LumoMessage kScreenDeviceReplaced = -502;
inline constexpr LumoMessage kDisplayModeSetWithSize = -503;  ///< The size of a display that is not the primary one.

inline constexpr LumoMessage kScenePress = -600;  ///< LumoSceneMouse, as are the next two.
inline constexpr LumoMessage kSceneRelease = -601;
inline constexpr LumoMessage kElementQuery = -602;
inline constexpr LumoMessage kViewportDestroyed = -603;  ///< The viewport.

inline constexpr LumoMessage kAnimEnded = -1000;  ///< The anim, as is the next.
inline constexpr LumoMessage kAnimCue = -1001;
