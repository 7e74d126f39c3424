#pragma once

#include "engine/core/LumoMessage.h"

/// Whatever can be sent a message.
class LumoListener {
public:
    LumoListener(const LumoListener&) = delete;
    LumoListener& operator=(const LumoListener&) = delete;

    virtual void ListenToMessage(LumoMessage /*message*/, void* /*parameter*/) {}

protected:
    LumoListener() = default;
    ~LumoListener() = default;
};
