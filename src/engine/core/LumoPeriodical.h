#pragma once

#include <memory>

#include "engine/core/LumoSafeList.h"
#include "platform/system/Deadline.h"

/// Whatever acts on its own: it gets one turn on every pass of the main loop, in the order of construction.
///
/// A turn says when the periodical is next due, and the pass answers the earliest of those moments; the loop then
/// sleeps until that moment or until input comes. So a periodical that keeps time names its next moment whenever it has
/// one, and one that has something left to do asks for another turn at once.
class LumoPeriodical {
public:
    using Due = platform::Deadline;

    LumoPeriodical();
    LumoPeriodical(const LumoPeriodical&) = delete;
    LumoPeriodical& operator=(const LumoPeriodical&) = delete;
    virtual ~LumoPeriodical();

    /// The turn, which returns quickly when there is nothing to do. Its result holds until the next turn, unless
    /// something else changes what the periodical waits for: that calls `Wake`.
    virtual Due SpendTime() { return Due::Never(); }

    /// A paused periodical gets no turns, and one that is resumed gets one at once.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }

    /// One pass. A turn may make periodicals, which get their turn in the same pass; destroy any, its own included;
    /// and run passes of its own, whose answers are part of this one's. Returns the earliest moment that the turns
    /// named, or at once when something woke a periodical after its turn.
    static Due RunAll();

    /// The wait between passes: until `due`, or until input comes for the next pass; none at all when something woke a
    /// periodical since the last pass. Only the periodical that takes the input can tell when it comes; without one, or
    /// while it is paused, the wait lasts until `due`, and 100 ms at most.
    static void WaitFor(Due due);

protected:
    /// Something other than its own turn changed what the periodical waits for: it gets a turn at once. During its own
    /// turn this does nothing, since the turn's result says what is due after it.
    void Wake();

    /// Has this periodical's `WaitForInput` do the waits between passes, until it is destroyed or another takes over.
    void TakeInput();

    /// Sleeps until `due`, or until input waits for this periodical's next turn.
    virtual void WaitForInput(Due /*due*/) {}

private:
    using List = LumoSafeList<LumoPeriodical>;

    std::shared_ptr<List> list_;  // The list lives as long as any of its members.
    List::Position position_;
    bool paused_ = false;
};
