/*
 * Draws short texts with a tiny font and compares the pages, as rows of characters, with the
 * expected art. The fixture builds the font in fixed pitch, and tests that need glyph widths call
 * MakeProportional. The last tests show text and rectangle elements through the fixture's
 * viewport, also where its left edge cuts them off.
 */
#include "engine/scene/LumoBitmapFont.h"
#include "engine/scene/LumoRectElement.h"
#include "engine/scene/LumoTextElement.h"
#include "engine/scene/SceneFixture.h"

namespace {

class TextTest : public SceneFixture {
protected:
    /// The glyphs of a space, 'A', 'i' and '\xE9', each above a row that is no part of its cell.
    TextTest() {
        // Cells are 3 by 2 and start every 3 rows, so glyph n begins at row 3n. An 'x' in a result
        // would mean that a row between cells was drawn.
        font.SetFont(Picture({"__.", "...", "xxx", "A..", "aaa", "xxx", "i..", "...", "xxx", "...", "..."}), 3, 2, 3);
        std::array<uint8_t, 300> map{};
        // Codes left at 0 use glyph 0, which has ink here, so fixed pitch visibly draws a space.
        map['A'] = 1, map['i'] = 2, map[0xE9] = 3;
        font.SetCharMap(map);
    }

    void MakeProportional() {
        font.SetProportional(true);
        font.SetSpaceWidth(2);
        font.SetLetterSpacing(1);
        font.ComputeGlyphWidths(Ink('.'));
    }

    Art Write(std::string_view text, std::optional<LumoRect> part = std::nullopt) {
        LumoCanvas& page = *Picture(Art(2, "------------"));
        part ? font.DrawTextPart(text, *page.GetWorld(), *part, 1, 0) : font.DrawText(text, *page.GetWorld(), 1, 0);
        return ArtOf(page);
    }

    LumoBitmapFont font;
};

TEST_F(TextTest, FixedPitchDrawsEveryCell) {
    EXPECT_EQ(Write("i A"), (Art{"-i--__-A----", "-------aaa--"}));
    EXPECT_EQ(font.MeasureText("i A"), 9);
    // 20,000 cells of 3 would be 60,000, and the width stops at the largest 16-bit signed value.
    EXPECT_EQ(font.MeasureText(std::string(20'000, 'A')), 32767);
}

TEST_F(TextTest, ProportionalPitchMeasuresGlyphsAndSkipsSpaces) {
    MakeProportional();
    EXPECT_EQ(Write("iA i"), (Art{"-i-A-----i--", "---aaa------"}));
    // The part is counted in the text's own pixels and lands at the drawing position. 'A' covers
    // columns 2 to 4, so a part from column 3 keeps two of its three.
    EXPECT_EQ(Write("iA i", LumoRect{3, 1, 9, 2}), (Art{"-aa---------", "------------"}));
    for (const auto& [text, width] : {std::pair{"", 0}, {"iA", 5}, {"i ", 4}, {"\xE9", 2}})
        EXPECT_EQ(font.MeasureText(text), width) << text;

    // The second width is that of 'A'. Cut to 2, it loses a column, and 'i' starts at 1 + 2 + 1 =
    // 4.
    font.SetGlyphWidths(std::array<int16_t, 2>{0, 2});
    EXPECT_EQ(Write("Ai"), (Art{"-A--i-------", "-aa---------"}));
}

TEST_F(TextTest, WithoutARowPitchOrACanvasNothingIsScannedOrDrawn) {
    const Art untouched = Write("");
    font.SetFont(font.GetCanvas(), 3, 2, 0);
    MakeProportional();
    EXPECT_EQ(font.MeasureText("A"), 0);
    font.SetProportional(false);
    EXPECT_EQ(Write("A"), untouched);

    font.SetFont(nullptr, 3, 2);
    font.ComputeGlyphWidths(kLumoBlack);
    EXPECT_EQ(Write("A"), untouched);
    // Fixed pitch is still on, so the cell width counts even without a canvas.
    EXPECT_EQ(font.MeasureText("A"), 3);
}

TEST_F(TextTest, ATextElementIsAsLargeAsItsText) {
    MakeProportional();
    ShowIn(5, 2);
    auto& text = AddTo<LumoTextElement>(world, {-1, 0, 0});
    text.SetText("Ai");
    EXPECT_EQ(Frame(), (Art{"-----", "-----"}));
    text.SetFont(&font);
    // 'A' is 3 wide, the spacing 1 and 'i' 1, with no spacing after the last glyph.
    EXPECT_EQ(text.GetSize(), (LumoSize{5, 2}));
    EXPECT_EQ(Frame(), (Art{"---i-", "aa---"}));
    text.SetText("");
    EXPECT_EQ(text.GetSize(), LumoSize{});
}

TEST_F(TextTest, RectanglesLookTheSameWholeAndInPart) {
    const LumoBevelColors colors{Ink('H'), Ink('s'), Ink('f')};
    const std::pair<LumoRectStyle, Art> cases[] = {
        {{.colors = colors}, {"ffff", "ffff", "ffff"}},
        {{.colors = colors, .filled = false}, {"ffff", "f--f", "ffff"}},
        {{.colors = colors, .bevelled = true}, {"HHHs", "Hffs", "ssss"}},
        {{.colors = colors, .filled = false, .bevelled = true, .sunken = true}, {"sssH", "s--H", "HHHH"}}};
    ShowIn(4, 3);
    auto& rect = AddTo<LumoRectElement>(world, {});
    rect.SetSize(4, 3);
    for (auto [style, expected] : cases) {
        rect.SetStyle(style);
        rect.SetPosition(0, 0, 0);
        EXPECT_EQ(Frame(), expected);

        // One column now lies outside the view, so only part of the rectangle is drawn. The bevel
        // must stay where it was on the rectangle and not move to the visible edge.
        rect.SetPosition(-1, 0, 0);
        for (std::string& row : expected) row = row.substr(1) + '-';
        EXPECT_EQ(Frame(), expected);
    }
    rect.SetSize(4, -3);
    EXPECT_EQ(rect.GetSize(), (LumoSize{4, 0}));
    EXPECT_EQ(Frame(), Art(3, "----"));
}

}  // namespace
