#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/LumoRect.h"
#include "engine/graphics/colour/LumoRGBColor.h"
#include "engine/scene/LumoCanvasSlot.h"

/// Draws text from a canvas of glyph cells, stacked from top to bottom. A map picks the glyph of each byte of a text;
/// at first it is the glyph of the same number. The pitch is fixed until it is made proportional.
class LumoBitmapFont {
public:
    static constexpr int kGlyphCount = 256;
    static constexpr int16_t kTightRows = -1;  ///< As a row pitch: the cell height.

    LumoBitmapFont();

    /// The canvas is attached (see `LumoCanvasSlot`).
    void SetCanvas(LumoCanvas* canvas) { canvas_.Attach(canvas); }
    LumoCanvas* GetCanvas() const { return canvas_.GetAttached(); }
    bool IsBlended() const;

    /// The row pitch is the distance from one cell's top to the next. The space becomes as wide as a cell.
    void SetFont(LumoCanvas* canvas, int16_t cellWidth, int16_t cellHeight, int16_t rowPitch = kTightRows);
    int GetCellWidth() const { return cellWidth_; }
    int GetCellHeight() const { return cellHeight_; }

    /// Both replace as many entries as are given, from the first on.
    void SetCharMap(std::span<const uint8_t> glyphs);
    void SetGlyphWidths(std::span<const int16_t> widths);

    /// Makes each glyph on the canvas as wide as its pixels that are not the background, or if it has none, a space.
    void ComputeGlyphWidths(const LumoRGBColor& background);

    /// In proportional pitch glyphs have their own widths with the letter spacing between, and a space is not drawn.
    void SetProportional(bool proportional) { proportional_ = proportional; }
    void SetSpaceWidth(int16_t width) { spaceWidth_ = width; }
    void SetLetterSpacing(int16_t spacing) { letterSpacing_ = spacing; }

    /// The width in pixels, at most 32,767.
    int MeasureText(std::string_view text) const;

    /// Draws with the text's top-left corner at the point.
    void DrawText(std::string_view text, LumoGfxWorld& target, int x, int y) const;

    /// Draws what lies in `part`, measured from the text's top-left corner, with the part's own corner at the point.
    void DrawTextPart(std::string_view text, LumoGfxWorld& target, const LumoRect& part, int x, int y) const;

private:
    bool IsGap(char character) const { return proportional_ && character == ' '; }
    LumoRect GlyphRect(char character) const;
    int Advance(char character) const;

    LumoCanvasSlot canvas_;
    std::array<uint8_t, kGlyphCount> charMap_;
    std::array<int16_t, kGlyphCount> glyphWidths_{};
    int16_t cellWidth_ = 0;
    int16_t cellHeight_ = 0;
    int16_t rowPitch_ = 0;
    int16_t spaceWidth_ = 0;
    int16_t letterSpacing_ = 2;
    bool proportional_ = false;
};
