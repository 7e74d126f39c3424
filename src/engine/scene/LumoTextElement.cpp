/*
 * Keeps the text, its font and the size measured from both, and draws only the parts asked for.
 */
#include "engine/scene/LumoTextElement.h"

#include "engine/scene/LumoBitmapFont.h"

void LumoTextElement::SetFont(const LumoBitmapFont* font) {
    font_ = font;
    MeasureText();
}

void LumoTextElement::SetText(std::string_view text) {
    text_ = text;
    MeasureText();
}

void LumoTextElement::MeasureText() {
    // Without a font the old size stays.
    if (font_) size_ = text_.empty() ? LumoSize{} : LumoSize{font_->MeasureText(text_), font_->GetCellHeight()};
    MarkChanged();
}

bool LumoTextElement::IsBlended() const { return font_ && font_->IsBlended(); }

void LumoTextElement::Draw(LumoGfxWorld& target, const LumoRect& bounds, std::span<const LumoShortRect> parts) {
    if (!font_) return;
    // With bounds at (100, 50), a part at (110, 55) shows the text from (10, 5).
    for (const LumoShortRect& part : parts)
        font_->DrawTextPart(text_, target, part.ToRect().Moved(-bounds.left, -bounds.top), part.left, part.top);
}
