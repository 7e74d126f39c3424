/*
 * Passes a message from link to target until a link has none, where it is dropped. Targets list
 * their sources, and SetTarget keeps both ends in step.
 */
#include "engine/core/LumoTargetLink.h"

#include "engine/core/LumoNotifier.h"
#include "platform/system/ProcessWide.h"

namespace {

constinit platform::ProcessWide<LumoNotifier> windowMessageNotifier;

}  // namespace

LumoTargetLink::LumoTargetLink(LumoTargetLink* target) { SetTarget(target); }

// Each deleted source takes itself off sources_ through SetTarget, which is what ends the loop.
LumoTargetLink::~LumoTargetLink() {
    while (!sources_.empty()) delete sources_.front();
    // Must precede SetTarget(nullptr), which clears the target_ that takes over.
    if (LumoCurrentTarget == this) LumoCurrentTarget = target_;
    SetTarget(nullptr);
}

void LumoTargetLink::SetTarget(LumoTargetLink* target) {
    if (target_) std::erase(target_->sources_, this);
    target_ = target;
    if (target_) target_->sources_.push_back(this);
}

void LumoTargetLink::ListenToMessage(LumoMessage message, void* parameter) {
    if (target_) target_->ListenToMessage(message, parameter);
}

LumoNotifier& LumoWindowMessageNotifier() { return *windowMessageNotifier; }
