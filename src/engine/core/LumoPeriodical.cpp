#include "engine/core/LumoPeriodical.h"

#include <utility>

#include "engine/core/LumoScope.h"
#include "platform/system/Clock.h"

namespace {

using Due = LumoPeriodical::Due;

/// Without anything to end it sooner, a wait is looked at again this often.
constexpr uint32_t kLongestWaitMs = 100;

constinit std::weak_ptr<LumoSafeList<LumoPeriodical>> periodicals;

/// What the turns of the pass under way have named so far. A nested pass adds its own to its caller's.
constinit Due gathered = Due::Never();
/// The periodical whose turn it is, in the innermost pass, if any.
constinit const LumoPeriodical* turnTaker = nullptr;
constinit int passDepth = 0;
/// A periodical was woken since the last pass, outside it: the next wait ends at once.
constinit bool wokenBetweenPasses = false;
constinit LumoPeriodical* inputTaker = nullptr;

}  // namespace

LumoPeriodical::LumoPeriodical() : list_(periodicals.lock()) {
    if (!list_) periodicals = list_ = std::make_shared<List>();
    position_ = list_->Append(this);
}

LumoPeriodical::~LumoPeriodical() {
    if (inputTaker == this) inputTaker = nullptr;
    list_->Erase(position_);
}

void LumoPeriodical::SetPaused(bool paused) {
    paused_ = paused;
    if (!paused) Wake();
}

void LumoPeriodical::Wake() {
    if (passDepth == 0)
        wokenBetweenPasses = true;
    else if (this != turnTaker)
        gathered = Due::Now();
}

void LumoPeriodical::TakeInput() { inputTaker = this; }

Due LumoPeriodical::RunAll() {
    const std::shared_ptr<List> list = periodicals.lock();
    if (!list) return Due::Never();
    if (passDepth == 0) wokenBetweenPasses = false;
    const Due outer = std::exchange(gathered, Due::Never());
    const LumoPeriodical* const outerTurn = turnTaker;
    ++passDepth;
    const LumoScopeExit done([&] {
        --passDepth;
        turnTaker = outerTurn;
        // A caller's pass answers for the nested one too; the next pass of the loop starts afresh.
        gathered = passDepth == 0 ? Due::Never() : Earliest(outer, gathered);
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

void LumoPeriodical::WaitFor(Due due) {
    if (std::exchange(wokenBetweenPasses, false)) return;
    // A paused taker would leave the input waiting, and every wait would end at once.
    if (inputTaker && !inputTaker->paused_)
        inputTaker->WaitForInput(due);
    else if (const uint32_t wait = due.MillisecondsFrom(platform::Ticks(), kLongestWaitMs))
        platform::Wait(wait);
}
