#pragma once

#include <cstdint>

#include "engine/scene/LumoBevelColors.h"
#include "engine/scene/LumoBufferedElement.h"

struct LumoRectStyle {
    LumoBevelColors colors{};  ///< Without a bevel, the outline too is in the fill colour.
    bool filled = true;
    bool bevelled = false;
    bool sunken = false;  ///< A bevel is otherwise raised, with its highlight at the top and left.
};

/// A filled or outlined rectangle, 32 pixels square at first.
class LumoRectElement : public LumoBufferedElement {
public:
    uint32_t GetStillTime() const override { return StillTimeAs<LumoRectElement>(GetMotionStillTime()); }

    void SetSize(int16_t width, int16_t height);
    LumoSize GetSize() const override { return size_; }

    void SetStyle(const LumoRectStyle& style);
    const LumoRectStyle& GetStyle() const { return style_; }

    void Paint(LumoGfxWorld& target, int x, int y) override;

private:
    LumoSize size_{32, 32};
    LumoRectStyle style_;
};
