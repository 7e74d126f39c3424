#pragma once

#include <cstdint>
#include <span>

#include "engine/core/LumoShortRect.h"

class LumoGfxWorld;
class LumoViewport;
class LumoWorld;

/// What lies behind all elements of a world. The base draws nothing.
class LumoBackground {
public:
    LumoBackground() = default;
    LumoBackground(const LumoBackground&) = delete;
    LumoBackground& operator=(const LumoBackground&) = delete;
    virtual ~LumoBackground() = default;

    /// Paints parts of a viewport's rectangle, in canvas coordinates.
    virtual void Draw(LumoGfxWorld& /*target*/, std::span<const LumoShortRect> /*parts*/, LumoViewport&) {}

    /// Viewports are cut down to this size; 0 for no limit.
    virtual int GetWidth() const { return 0; }
    virtual int GetHeight() const { return 0; }

    /// As 0x00RRGGBB.
    virtual uint32_t GetColor() const { return 0; }

    /// None until `LumoWorld::SetBackground`.
    LumoWorld* GetWorld() const { return world_; }

protected:
    /// Has the world, if there is one, redraw everything.
    void Invalidate() const;

private:
    friend class LumoWorld;

    LumoWorld* world_ = nullptr;
};
