#include "engine/core/LumoPeriodical.h"

#include <utility>

#include "engine/core/LumoScope.h"

namespace {

using Due = LumoPeriodical::Due;

constinit std::weak_ptr<LumoSafeList<LumoPeriodical>> periodicals;

/// What the turns of the pass under way have named so far. A nested pass adds its own to its caller's.
constinit Due gathered = Due::Never();
/// What the last pass named, for the wait at the start of the next.
constinit Due loopDue = Due::Now();

}  // namespace

LumoPeriodical::LumoPeriodical() : list_(periodicals.lock()) {
    if (!list_) periodicals = list_ = std::make_shared<List>();
    position_ = list_->Append(this);
    // One made between passes has its first turn in the next, without waiting.
    Wake();
}

LumoPeriodical::~LumoPeriodical() { list_->Erase(position_); }

void LumoPeriodical::SetPaused(bool paused) {
    paused_ = paused;
    if (!paused) Wake();
}

void LumoPeriodical::Wake() {
    gathered = Due::Now();
    loopDue = Due::Now();
}

Due LumoPeriodical::RunAll(Due callerDue) {
    const std::shared_ptr<List> list = periodicals.lock();
    if (!list) return Due::Never();
    loopDue = Earliest(loopDue, callerDue);
    const Due outer = std::exchange(gathered, Due::Never());
    const LumoScopeExit done([&] {
        loopDue = Earliest(gathered, callerDue);
        gathered = Earliest(outer, gathered);
    });
    List::Walk walk(*list);
    while (LumoPeriodical* periodical = walk.Next())
        if (!periodical->paused_) gathered = Earliest(gathered, periodical->SpendTime());
    return gathered;
}

Due LumoPeriodical::GetLoopDue() { return loopDue; }
