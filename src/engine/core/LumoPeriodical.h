#pragma once

#include <memory>

#include "engine/core/LumoSafeList.h"

/// Whatever acts on its own: it gets one turn on every pass of the main loop, in the order of construction.
class LumoPeriodical {
public:
    LumoPeriodical();
    LumoPeriodical(const LumoPeriodical&) = delete;
    LumoPeriodical& operator=(const LumoPeriodical&) = delete;
    virtual ~LumoPeriodical();

    /// The turn. The loop never sleeps, so it returns quickly when there is nothing to do.
    virtual void SpendTime() {}

    /// A paused periodical gets no turns.
    void SetPaused(bool paused) { paused_ = paused; }
    bool IsPaused() const { return paused_; }

    /// One pass. A turn may make periodicals, which get their turn in the same pass; destroy any, its own included;
    /// and run passes of its own.
    static void RunAll();

private:
    using List = LumoSafeList<LumoPeriodical>;

    std::shared_ptr<List> list_;  // The list lives as long as any of its members.
    List::Position position_;
    bool paused_ = false;
};
