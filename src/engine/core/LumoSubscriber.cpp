/*
 * Leaves notifiers from the last link backwards; each removal erases that link, so the loop ends.
 */
#include "engine/core/LumoSubscriber.h"

#include "engine/core/LumoNotifier.h"

LumoSubscriber::~LumoSubscriber() { DetachAll(); }

void LumoSubscriber::DetachAll() {
    while (!links_.empty()) links_.back().notifier->RemoveSubscriber(this);
}
