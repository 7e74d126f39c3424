#pragma once

#include "engine/graphics/colour/LumoRGBColor.h"
#include "engine/scene/LumoBackground.h"

/// A background of one colour.
class LumoColorBackground : public LumoBackground {
public:
    explicit LumoColorBackground(const LumoRGBColor& color = kLumoWhite) : color_(color) {}

    void Draw(LumoGfxWorld& target, std::span<const LumoShortRect> parts, LumoViewport& viewport) override;
    uint32_t GetColor() const override;
    void SetColor(const LumoRGBColor& color);

private:
    LumoRGBColor color_;
};
