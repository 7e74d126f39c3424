/*
 * Joins subscribers to a notifier and hands messages round. Each subscription is recorded twice,
 * in the notifier's list and in the subscriber's links, and both records go together, so either
 * side can be destroyed first.
 */
#include "engine/core/LumoNotifier.h"

LumoNotifier::~LumoNotifier() {
    while (!GetSubscribers().empty()) RemoveSubscriber(GetSubscribers().front());
}

void LumoNotifier::AddSubscriber(LumoSubscriber* subscriber) {
    subscriber->links_.push_back({this, subscribers_.Append(subscriber)});
}

void LumoNotifier::RemoveSubscriber(LumoSubscriber* subscriber) {
    std::erase_if(subscriber->links_, [this](const LumoSubscriber::Link& link) {
        if (link.notifier == this) subscribers_.Erase(link.position);
        return link.notifier == this;
    });
}

void LumoNotifier::Broadcast(LumoMessage message, void* parameter) {
    LumoSafeList<LumoSubscriber>::Walk walk(subscribers_);
    while (LumoSubscriber* subscriber = walk.Next()) {
        // Read before the call: a walk at its end moves on to a subscriber appended meanwhile, so
        // asking afterwards would give another answer.
        const bool last = walk.AtEnd();
        const std::shared_ptr<bool> handled = subscriber->handled_;
        *handled = false;
        subscriber->ListenToMessage(message, parameter);
        if (*handled || last) return;
    }
}
