#pragma once

#include "engine/scene/LumoElement.h"

/// An element that can only paint its whole picture. To draw a part, it paints into the worlds' shared offscreen world
/// and copies that part to the target.
class LumoBufferedElement : public LumoElement {
public:
    void UpdateFrame() override;
    uint32_t GetStillTime() const override { return StillTimeAs<LumoBufferedElement>(GetMotionStillTime()); }
    void Draw(LumoGfxWorld& target, const LumoRect& bounds, std::span<const LumoShortRect> parts) override;

    /// Paints the whole picture, with its top-left corner at the point.
    virtual void Paint(LumoGfxWorld& /*target*/, int /*x*/, int /*y*/) {}

protected:
    /// An element whose `Paint` leaves pixels out needs what lies behind it copied into the offscreen world first.
    void SetCopiesBackground(bool copies) { copiesBackground_ = copies; }

private:
    bool copiesBackground_ = false;
};
