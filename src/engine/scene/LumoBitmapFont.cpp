/*
 * Measures and draws text from a column of glyph cells, picked through the character map.
 * `SetFont` supplies the cell size and pitch that `ComputeGlyphWidths` and `GlyphRect` work from,
 * so it has to come before them. `MeasureText` and `DrawTextPart` both step by `Advance`, which
 * keeps measured and drawn positions in agreement.
 */
#include "engine/scene/LumoBitmapFont.h"

#include <algorithm>
#include <numeric>

#include "engine/core/LumoShortRect.h"
#include "engine/graphics/drawing/LumoWinDrawPort.h"
#include "engine/graphics/worlds/LumoCanvas.h"
#include "engine/graphics/worlds/LumoWorldLock.h"
#include "engine/scene/LumoCoordinates.h"

LumoBitmapFont::LumoBitmapFont() { std::iota(charMap_.begin(), charMap_.end(), uint8_t{0}); }

bool LumoBitmapFont::IsBlended() const { return GetCanvas() && GetCanvas()->IsBlended(); }

void LumoBitmapFont::SetFont(LumoCanvas* canvas, int16_t cellWidth, int16_t cellHeight, int16_t rowPitch) {
    SetCanvas(canvas);
    cellWidth_ = cellWidth;
    cellHeight_ = cellHeight;
    // Overwrites an earlier `SetSpaceWidth`, so that call belongs after this one.
    spaceWidth_ = cellWidth;
    rowPitch_ = rowPitch == kTightRows ? cellHeight : rowPitch;
}

void LumoBitmapFont::SetCharMap(std::span<const uint8_t> glyphs) {
    // Entries past the 256th are ignored, and a shorter span leaves the rest of the map as it was.
    std::copy_n(glyphs.begin(), std::min(glyphs.size(), charMap_.size()), charMap_.begin());
}

void LumoBitmapFont::SetGlyphWidths(std::span<const int16_t> widths) {
    std::copy_n(widths.begin(), std::min(widths.size(), glyphWidths_.size()), glyphWidths_.begin());
}

void LumoBitmapFont::ComputeGlyphWidths(const LumoRGBColor& background) {
    LumoGfxWorld* glyphs = GetCanvas() ? GetCanvas()->GetWorld() : nullptr;
    if (!glyphs || rowPitch_ <= 0) return;
    const int scanWidth = std::min<int>(glyphs->GetWidth(), cellWidth_);
    const int height = glyphs->GetHeight();

    LumoWinDrawPort port(*glyphs);
    port.Lock();
    // A cell that the bottom of the canvas cuts off ends the scan, and its glyph and the later
    // ones keep their widths.
    for (int glyph = 0, top = 0; glyph < kGlyphCount && top + cellHeight_ <= height; ++glyph, top += rowPitch_) {
        int width = 0;
        // Each row starts at the width found so far, since only pixels further right can widen the
        // glyph. If the rightmost one is at x = 5, the width is 6.
        for (int y = top; y < top + cellHeight_; ++y)
            for (int x = width; x < scanWidth; ++x)
                if (port.GetPixel(x, y) != background) width = x + 1;
        glyphWidths_[glyph] = width > 0 ? static_cast<int16_t>(width) : spaceWidth_;
    }
    port.Unlock();
}

LumoRect LumoBitmapFont::GlyphRect(char character) const {
    // Where `char` is signed, a byte from 128 up would index below 0 without the cast.
    const int glyph = charMap_[static_cast<uint8_t>(character)];
    const int top = glyph * rowPitch_;
    return {0, top, proportional_ ? glyphWidths_[glyph] : cellWidth_, top + cellHeight_};
}

int LumoBitmapFont::Advance(char character) const {
    if (IsGap(character)) return spaceWidth_;
    return GlyphRect(character).Width() + (proportional_ ? letterSpacing_ : 0);
}

int LumoBitmapFont::MeasureText(std::string_view text) const {
    int64_t width = 0;
    for (const char character : text) width += Advance(character);
    // Spacing belongs between glyphs, so the last one's is taken off again: widths 5 and 7 with
    // spacing 2 give 7 + 9 - 2 = 14. A space at the end had none added.
    if (proportional_ && !text.empty() && !IsGap(text.back())) width -= letterSpacing_;
    return LumoShortRect::Saturate(width);
}

void LumoBitmapFont::DrawText(std::string_view text, LumoGfxWorld& target, int x, int y) const {
    constexpr int kFar = kLumoCoordinateLimit;
    // The part's corner lies `kFar` left of and above the text's, so the point moves by as much: a
    // glyph at pen 10 lands at x - kFar + (10 + kFar) = x + 10.
    DrawTextPart(text, target, {-kFar, -kFar, kFar, kFar}, LumoTruncate(x) - kFar, LumoTruncate(y) - kFar);
}

void LumoBitmapFont::DrawTextPart(std::string_view text, LumoGfxWorld& target, const LumoRect& part, int x,
                                  int y) const {
    LumoGfxWorld* glyphs = GetCanvas() ? GetCanvas()->GetWorld() : nullptr;
    if (!glyphs || rowPitch_ <= 0) return;
    const LumoWorldLock glyphsLock(*glyphs);
    const LumoWorldLock targetLock(target);

    int pen = 0;
    for (const char character : text) {
        const LumoRect glyph = GlyphRect(character);
        // Clips in text coordinates, then goes back to the cell for the copy. An 8 wide glyph at
        // pen 20, in a part that starts at 24, shows 24 to 28: columns 4 to 8 of its cell, drawn
        // at `x`.
        const LumoRect shown = glyph.Moved(pen, -glyph.top).Intersection(part);
        if (!IsGap(character) && !shown.IsEmpty())
            glyphs->DrawRectTo(target, shown.Moved(-pen, glyph.top), x + (shown.left - part.left),
                               y + (shown.top - part.top));
        pen = LumoTruncate(pen + Advance(character));
    }
}
