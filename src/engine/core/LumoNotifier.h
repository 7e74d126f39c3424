#pragma once

#include "engine/core/LumoSubscriber.h"

/// Hands messages to its subscribers in the order in which they joined. It owns none of them. While a message is being
/// heard, any subscriber may leave or be destroyed, and so may the notifier.
class LumoNotifier {
public:
    LumoNotifier() = default;
    virtual ~LumoNotifier();

    /// Whoever joins twice hears each message twice.
    void AddSubscriber(LumoSubscriber* subscriber);
    /// Ends all of that subscriber's subscriptions here, if it has any.
    void RemoveSubscriber(LumoSubscriber* subscriber);

    /// Stops at the first subscriber that marks the message handled. One that joins meanwhile hears the message too,
    /// unless it joins during the last subscriber's call.
    void Broadcast(LumoMessage message, void* parameter = nullptr);

    const std::list<LumoSubscriber*>& GetSubscribers() const { return subscribers_.Items(); }

private:
    LumoSafeList<LumoSubscriber> subscribers_;
};
