#pragma once

#include <vector>

#include "engine/core/LumoListener.h"

class LumoNotifier;

/// A listener that passes what it hears on to its target. A link owns the links that still target it when it is
/// destroyed, and deletes them.
class LumoTargetLink : public LumoListener {
public:
    explicit LumoTargetLink(LumoTargetLink* target = nullptr);
    virtual ~LumoTargetLink();

    void SetTarget(LumoTargetLink* target);
    LumoTargetLink* GetTarget() const { return target_; }

    void ListenToMessage(LumoMessage message, void* parameter) override;

private:
    LumoTargetLink* target_ = nullptr;
    std::vector<LumoTargetLink*> sources_;
};

/// The head of the chain that hears window events and the quit request. When it is destroyed, its target takes over.
inline LumoTargetLink* LumoCurrentTarget = nullptr;

/// Carries the window messages that the event manager does not translate (kRawWindowMessage).
LumoNotifier& LumoWindowMessageNotifier();
