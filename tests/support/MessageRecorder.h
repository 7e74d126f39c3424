#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/LumoNotifier.h"

/// A subscriber that keeps the numbers of the messages it hears, and lets a test act on each.
class MessageRecorder : public LumoSubscriber {
public:
    MessageRecorder() = default;
    explicit MessageRecorder(LumoNotifier& notifier) { notifier.AddSubscriber(this); }

    void ListenToMessage(LumoMessage message, void* parameter) override {
        heard_.push_back(message);
        if (onMessage) onMessage(message, parameter);
    }

    /// What has been heard since the last call.
    std::vector<LumoMessage> Take() { return std::exchange(heard_, {}); }

    std::function<void(LumoMessage, void*)> onMessage;

private:
    std::vector<LumoMessage> heard_;
};
