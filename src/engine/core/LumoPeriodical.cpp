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
/// The periodical whose turn it is, in the innermost pass, if any.
constinit const LumoPeriodical* turnTaker = nullptr;
constinit int passDepth = 0;

}  // namespace

LumoPeriodical::LumoPeriodical() : list_(periodicals.lock()) {
    if (!list_) periodicals = list_ = std::make_shared<List>();
    position_ = list_->Append(this);
    // One made during a pass has its turn in it; one made between passes, in the next, without waiting.
    if (passDepth == 0) Wake();
}

LumoPeriodical::~LumoPeriodical() { list_->Erase(position_); }

void LumoPeriodical::SetPaused(bool paused) {
    paused_ = paused;
    if (!paused) Wake();
}

void LumoPeriodical::Wake() {
    // A turn's own result comes after what it does.
    if (this == turnTaker) return;
    gathered = Due::Now();
    loopDue = Due::Now();
}

Due LumoPeriodical::RunAll(Due callerDue) {
    const std::shared_ptr<List> list = periodicals.lock();
    if (!list) return Due::Never();
    loopDue = Earliest(loopDue, callerDue);
    const Due outer = std::exchange(gathered, Due::Never());
    const LumoPeriodical* const outerTurn = turnTaker;
    ++passDepth;
    const LumoScopeExit done([&] {
        --passDepth;
        turnTaker = outerTurn;
        loopDue = Earliest(gathered, callerDue);
        gathered = Earliest(outer, gathered);
    });
    List::Walk walk(*list);
    while (LumoPeriodical* periodical = walk.Next()) {
        if (periodical->paused_) continue;
        turnTaker = periodical;
        const Due due = periodical->SpendTime();
        gathered = Earliest(gathered, due);
    }
    return gathered;
}

Due LumoPeriodical::GetLoopDue() { return loopDue; }
