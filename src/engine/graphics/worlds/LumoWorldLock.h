/*
 * These scope guards pair a world's lock calls with the matching unlock calls, so that an early
 * return or an exception cannot leave the world locked. Each takes its lock in the constructor and
 * gives it back in the destructor. None can be copied, since a copy would unlock once too often.
 * They hold a plain reference, so the world must outlive the guard.
 */
#pragma once

#include "engine/graphics/worlds/LumoGfxWorld.h"

/// Holds a world's `Lock` for a scope.
class LumoWorldLock {
public:
    explicit LumoWorldLock(LumoGfxWorld& world) : world_(world) { world_.Lock(); }
    LumoWorldLock(const LumoWorldLock&) = delete;
    LumoWorldLock& operator=(const LumoWorldLock&) = delete;
    ~LumoWorldLock() { world_.Unlock(); }

private:
    LumoGfxWorld& world_;
};

/// Holds a world's `LockPixels` for a scope.
class LumoPixelLock {
public:
    explicit LumoPixelLock(LumoGfxWorld& world, LumoPixelAccess access = LumoPixelAccess::ReadWrite) : world_(world) {
        world_.LockPixels(access);
    }
    LumoPixelLock(const LumoPixelLock&) = delete;
    LumoPixelLock& operator=(const LumoPixelLock&) = delete;
    ~LumoPixelLock() { world_.UnlockPixels(); }

    // Asks the world at each call rather than keeping what it gave at construction.
    LumoPixelBuffer GetBuffer() const { return world_.GetBuffer(); }

private:
    LumoGfxWorld& world_;
};

/// Holds a world's `LockDC` for a scope.
class LumoContextLock {
public:
    explicit LumoContextLock(LumoGfxWorld& world) : world_(world) { world_.LockDC(); }
    LumoContextLock(const LumoContextLock&) = delete;
    LumoContextLock& operator=(const LumoContextLock&) = delete;
    ~LumoContextLock() { world_.UnlockDC(); }

    platform::DeviceContext* GetContext() const { return world_.GetDrawInfo().context; }

private:
    LumoGfxWorld& world_;
};
