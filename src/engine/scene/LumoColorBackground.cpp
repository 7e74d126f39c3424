#include "engine/scene/LumoColorBackground.h"

#include "engine/graphics/worlds/LumoGfxWorld.h"

void LumoColorBackground::Draw(LumoGfxWorld& target, std::span<const LumoShortRect> parts, LumoViewport&) {
    for (const LumoShortRect& part : parts) target.FillRect(color_, part.ToRect());
}

uint32_t LumoColorBackground::GetColor() const {
    const auto highByte = [](uint32_t channel) { return channel >> 8; };
    return highByte(color_.red) << 16 | highByte(color_.green) << 8 | highByte(color_.blue);
}

void LumoColorBackground::SetColor(const LumoRGBColor& color) {
    color_ = color;
    Invalidate();
}
