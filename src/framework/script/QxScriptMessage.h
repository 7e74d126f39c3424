#pragma once

#include <string_view>

#include "engine/core/LumoMessage.h"

class LumoElement;
class QxNode;
struct LumoSceneMouse;

/// The messages of QxScriptDispatcher. The parameter of each is a QxScriptEvent with the members named here filled in,
/// except that pausing and resuming have none.
/// @{
inline constexpr LumoMessage kScriptHotSpotPressed = 100;  ///< element, mouse
inline constexpr LumoMessage kScriptTimer = 101;           ///< Never sent: every message checks the timers.
inline constexpr LumoMessage kScriptScenePaused = 102;
inline constexpr LumoMessage kScriptSceneResumed = 103;
inline constexpr LumoMessage kScriptStep = 104;          ///< scene
inline constexpr LumoMessage kScriptSceneStarted = 105;  ///< name
inline constexpr LumoMessage kScriptSoundEnded = 106;    ///< name
inline constexpr LumoMessage kScriptMovieEnded = 107;    ///< name
inline constexpr LumoMessage kScriptAnimStopped = 108;   ///< name, sequence
inline constexpr LumoMessage kScriptEnded = 109;         ///< name
/// @}

struct QxScriptEvent {
    QxNode* scene = nullptr;
    const LumoElement* element = nullptr;
    const LumoSceneMouse* mouse = nullptr;

    /// For an anim, a sound or a script this views the very text that it holds: a waiting script knows it by where its
    /// name lies, which tells it from another of the same name.
    std::string_view name{};

    int sequence = 0;
};
