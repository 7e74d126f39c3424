#pragma once

#include "engine/core/LumoNotifier.h"
#include "engine/core/LumoRect.h"
#include "engine/core/LumoSubscriber.h"

struct LumoEvent;
struct LumoSceneMouse;

/// Turns the event manager's button messages into a scene's, all with a `LumoSceneMouse`. It first asks what lies under
/// the pointer, then reports the press if it hit something, or the release in any case.
class LumoMouseRouter : public LumoSubscriber {
public:
    /// Subscribes to the mouse of the current event manager.
    LumoMouseRouter();

    /// Carries `kElementQuery`, for the world.
    LumoNotifier& GetQueryNotifier() { return queryNotifier_; }

    /// Carries `kScenePress` and `kSceneRelease`.
    LumoNotifier& GetSceneNotifier() { return sceneNotifier_; }

    /// Where the scene's (0, 0) lies in the coordinates of events.
    void SetOrigin(LumoPoint origin) { origin_ = origin; }

    void ListenToMessage(LumoMessage message, void* parameter) override;

private:
    LumoSceneMouse ToScene(const LumoEvent& event) const;

    LumoNotifier queryNotifier_;
    LumoNotifier sceneNotifier_;
    LumoPoint origin_{};
};
