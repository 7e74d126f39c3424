#pragma once

#include <string>
#include <string_view>

#include "engine/scene/LumoElement.h"

class LumoBitmapFont;

/// One line of text in a bitmap font.
class LumoTextElement : public LumoElement {
public:
    uint32_t GetStillTime() const override { return StillTimeAs<LumoTextElement>(GetMotionStillTime()); }

    /// The element does not own the font, and draws nothing without one.
    void SetFont(const LumoBitmapFont* font);

    void SetText(std::string_view text);
    const std::string& GetText() const { return text_; }

    /// Takes the size from the text and the font, if there is one. Call it after changing the font's own settings.
    void MeasureText();

    LumoSize GetSize() const override { return size_; }
    bool IsBlended() const override;
    void Draw(LumoGfxWorld& target, const LumoRect& bounds, std::span<const LumoShortRect> parts) override;

private:
    std::string text_;
    const LumoBitmapFont* font_ = nullptr;
    LumoSize size_;
};
