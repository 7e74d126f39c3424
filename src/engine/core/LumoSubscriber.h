#pragma once

#include <memory>
#include <vector>

#include "engine/core/LumoListener.h"
#include "engine/core/LumoSafeList.h"

class LumoNotifier;

/// A listener that can join notifiers. It leaves them all when it is destroyed.
class LumoSubscriber : public LumoListener {
public:
    LumoSubscriber() = default;
    virtual ~LumoSubscriber();

    /// Leaves every notifier.
    void DetachAll();

    /// Keeps the message that is being heard from the subscribers after this one.
    void MarkHandled() { *handled_ = true; }

private:
    friend LumoNotifier;

    struct Link {
        LumoNotifier* notifier;
        LumoSafeList<LumoSubscriber>::Position position;
    };

    std::vector<Link> links_;
    // Shared with the broadcast, which reads it after a call that this subscriber may not have survived.
    std::shared_ptr<bool> handled_ = std::make_shared<bool>();
};
