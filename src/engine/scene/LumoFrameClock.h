#pragma once

#include <cstdint>

/// Measures the milliseconds since a world's last frame. It starts out stopped, at 0.
class LumoFrameClock {
public:
    /// For a scope, every reading gives the last value sampled, even across a restart: all that moves in a frame moves
    /// by the same time.
    class Freeze {
    public:
        explicit Freeze(LumoFrameClock& clock) : clock_(clock) { ++clock_.freezeCount_; }
        Freeze(const Freeze&) = delete;
        Freeze& operator=(const Freeze&) = delete;
        ~Freeze() { --clock_.freezeCount_; }

    private:
        LumoFrameClock& clock_;
    };

    /// Reads the time, unless the clock is stopped or frozen; returns the elapsed value either way.
    uint32_t Sample();

    /// Cuts the last value sampled down to `limit`.
    void Clamp(uint32_t limit);
    /// Adds to the last value sampled: the time of frames that were slept through.
    void Carry(uint32_t milliseconds) { elapsed_ += milliseconds; }
    /// Counts from that much later, and takes it off the last value sampled.
    void Skip(uint32_t milliseconds) {
        start_ += milliseconds;
        elapsed_ -= milliseconds;
    }

    /// Counts from now on.
    void Restart();

    /// Stops at 0.
    void Reset();

    bool IsStopped() const { return stopped_; }
    /// The tick from which a running clock counts.
    uint32_t GetStart() const { return start_; }

private:
    uint32_t start_ = 0;
    uint32_t elapsed_ = 0;
    int freezeCount_ = 0;
    bool stopped_ = true;
};
