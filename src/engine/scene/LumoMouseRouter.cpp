/*
 * Translates a button event into a scene record on the stack, lets the query's subscribers fill in
 * its hit, then passes the same record to the scene's subscribers; other messages are dropped.
 */
#include "engine/scene/LumoMouseRouter.h"

#include "engine/core/LumoShortRect.h"
#include "engine/scene/LumoSceneMouse.h"
#include "engine/window/LumoWinEventManager.h"

LumoMouseRouter::LumoMouseRouter() {
    if (LumoCurrentEventManager) LumoCurrentEventManager->GetMouseNotifier().AddSubscriber(this);
}

void LumoMouseRouter::ListenToMessage(LumoMessage message, void* parameter) {
    if (message != kMouseDown && message != kMouseUp) return;
    LumoSceneMouse mouse = ToScene(*static_cast<const LumoEvent*>(parameter));
    queryNotifier_.Broadcast(kElementQuery, &mouse);
    // A release is always reported, so that a drag ends even over empty space.
    if (mouse.hit != LumoHit::Nothing || message == kMouseUp)
        sceneNotifier_.Broadcast(message == kMouseDown ? kScenePress : kSceneRelease, &mouse);
}

LumoSceneMouse LumoMouseRouter::ToScene(const LumoEvent& event) const {
    // Subtracting in 64 bits cannot overflow, and the result is saturated afterwards; an event at
    // x 300 with the origin at 100 gives 200.
    const LumoPoint point{LumoShortRect::Saturate(int64_t{event.x} - origin_.x),
                          LumoShortRect::Saturate(int64_t{event.y} - origin_.y)};
    return {.viewPoint = point, .scenePoint = point, .modifiers = event.modifiers, .kind = event.kind};
}
