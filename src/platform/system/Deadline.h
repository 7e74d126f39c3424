#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/system/Clock.h"

namespace platform {

/// When something is next due: at once, at a tick, or not until something else happens. The main loop sleeps until
/// the earliest deadline that its turns give, or until input comes.
class Deadline {
public:
    /// The furthest ahead that a deadline lies. Ticks compare only while they are less than 2^31 apart, so one further
    /// away would read as past and have the loop spin; a longer wait is looked at again after this time.
    static constexpr uint32_t kHorizon = uint32_t{1} << 30;

    /// Nothing is due.
    static constexpr Deadline Never() { return Deadline(Kind::Never, 0); }
    /// Another turn at once.
    static constexpr Deadline Now() { return Deadline(Kind::Now, 0); }
    /// At a tick that lies less than the horizon away, or in the past.
    static constexpr Deadline At(uint32_t tick) { return Deadline(Kind::At, tick); }
    /// `milliseconds` after the tick `start`, or at the horizon, whichever is sooner.
    static constexpr Deadline After(uint32_t start, uint64_t milliseconds) {
        return At(start + static_cast<uint32_t>(std::min<uint64_t>(milliseconds, kHorizon)));
    }
    static Deadline In(uint64_t milliseconds) { return After(Ticks(), milliseconds); }

    bool IsNever() const { return kind_ == Kind::Never; }
    bool IsNow() const { return kind_ == Kind::Now; }
    /// The tick of a deadline that is neither now nor never.
    uint32_t GetTick() const { return tick_; }

    bool IsReached(uint32_t now) const { return kind_ == Kind::Now || (kind_ == Kind::At && TickReached(tick_, now)); }
    bool IsReached() const { return IsReached(Ticks()); }

    /// From `now` until the deadline: 0 once it is reached, and `longest` at most.
    uint32_t MillisecondsFrom(uint32_t now, uint32_t longest) const {
        if (kind_ == Kind::Never) return longest;
        return IsReached(now) ? 0 : std::min(tick_ - now, longest);
    }

    friend constexpr Deadline Earliest(Deadline a, Deadline b) {
        if (a.kind_ != b.kind_) return a.kind_ < b.kind_ ? a : b;
        return a.kind_ == Kind::At && TickBefore(b.tick_, a.tick_) ? b : a;
    }

    constexpr bool operator==(const Deadline&) const = default;

private:
    /// In the order of urgency.
    enum class Kind : uint8_t { Now, At, Never };

    constexpr Deadline(Kind kind, uint32_t tick) : kind_(kind), tick_(tick) {}

    Kind kind_;
    uint32_t tick_;
};

}  // namespace platform
