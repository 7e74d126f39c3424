/*
 * Draws into small in-memory bitmaps and compares the colours read back, or the raw pixel values,
 * with what is expected. A Sheet ties a bitmap to a context that draws on it, so a test can work
 * through the context and then look at the bitmap underneath. Shapes are compared as text
 * pictures, copies and stretches with a pixel-by-pixel model, and text with a second drawing that
 * its bitmap cuts off. Several cases use coordinates at the limits of int, where a width no longer
 * fits in an int.
 */
#include "platform/drawing/DeviceContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr Color kRed{255, 0, 0};
constexpr Color kGreen{0, 255, 0};
constexpr PixelFormat kFormats[] = {PixelFormat::Indexed1, PixelFormat::Indexed4, PixelFormat::Indexed8,
                                    PixelFormat::Rgb555,   PixelFormat::Rgb565,   PixelFormat::Rgb32};

struct Sheet {
    Sheet(int width, int height, PixelFormat format, const std::vector<Color>& colors = {}) {
        EXPECT_FALSE(bitmap.Allocate(width, height, format));
        bitmap.SetColorTable(colors);
    }

    // Raw values row by row, not colours, so two indices that name the same colour still differ
    // here.
    std::vector<uint32_t> GetValues() const {
        std::vector<uint32_t> values;
        for (int y = 0; y < bitmap.GetHeight(); ++y)
            for (int x = 0; x < bitmap.GetWidth(); ++x) values.push_back(bitmap.GetValue(x, y));
        return values;
    }

    // Touches the top row only, and stores raw values, so no colour matching comes between.
    void SetRow(const std::vector<uint32_t>& values) {
        for (int x = 0; const uint32_t value : values) {
            bitmap.Fill({x, 0, x + 1, 1}, value);
            ++x;
        }
    }

    Bitmap bitmap;
    // Must stay below the bitmap: members are built in order of declaration, and the context is
    // built from the bitmap.
    DeviceContext context{bitmap};
};

/// 7 by 5 pixels after a drawing: '#' for the pen, 'o' for the brush.
std::string Sketch(PixelFormat format, const std::function<void(DeviceContext&)>& draw) {
    Sheet sheet(7, 5, format, {kBlack, kRed, kGreen});
    sheet.context.SelectPen({kRed});
    sheet.context.SelectBrush({kGreen});
    draw(sheet.context);
    std::string text;
    for (int y = 0; y < 5; ++y) {
        if (y > 0) text += ' ';
        for (int x = 0; x < 7; ++x) {
            const Color color = sheet.context.GetPixel({x, y}).value();
            text += color == kRed ? '#' : color == kGreen ? 'o' : '.';
        }
    }
    return text;
}

TEST(DeviceContextTest, DrawsShapesAndClipsThem) {
    // The inner lambdas capture by value because they run after the parameters of the outer ones
    // are gone.
    const auto rectangle = [](Rect rect) { return [rect](DeviceContext& context) { context.DrawRectangle(rect); }; };
    const auto ellipse = [](Rect rect) { return [rect](DeviceContext& context) { context.DrawEllipse(rect); }; };
    const auto line = [](Point from, Point to) {
        return [from, to](DeviceContext& context) {
            context.MoveTo(from);
            context.LineTo(to);
        };
    };
    // The corners come in reverse and still cover x and y from 0 to 3; the hollow brush leaves the
    // inside black.
    const auto hollow = [](DeviceContext& context) {
        context.SelectBrush(kHollowBrush);
        context.DrawRectangle({4, 4, 0, 0});
    };
    // Right and bottom edges are exclusive: {1, 1, 6, 4} covers x 1 to 5 and y 1 to 3. A line
    // leaves out its end point, so {0, 0} to {5, 0} sets five pixels and a line from a point to
    // itself sets none.
    const std::pair<std::function<void(DeviceContext&)>, const char*> kCases[] = {
        {rectangle({1, 1, 6, 4}), "....... .#####. .#ooo#. .#####. ......."},
        {rectangle({2, 0, 3, 4}), "..#.... ..#.... ..#.... ..#.... ......."},
        {rectangle({2, 0, 2, 4}), "....... ....... ....... ....... ......."},
        {rectangle({INT_MIN, 3, 5, INT_MAX}), "....... ....... ....... #####.. oooo#.."},
        {hollow, "####... #..#... #..#... ####... ......."},
        {ellipse({0, 0, 7, 5}), ".#####. #ooooo# #ooooo# #ooooo# .#####."},
        {ellipse({-7, -7, 5, 5}), "oooo#.. ooo#... ooo#... o##.... #......"},
        {ellipse({INT_MIN, INT_MIN, INT_MAX, INT_MAX}), "ooooooo ooooooo ooooooo ooooooo ooooooo"},
        {line({0, 0}, {5, 0}), "#####.. ....... ....... ....... ......."},
        {line({6, 4}, {0, 2}), "....... ....... .#..... ..###.. .....##"},
        {line({1, -3}, {4, 6}), "..#.... ..#.... ...#... ...#... ...#..."},
        {line({INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}), "#...... .#..... ..#.... ...#... ....#.."},
        {line({3, 3}, {3, 3}), "....... ....... ....... ....... ......."},
    };
    // Indexed1 comes first in kFormats and is skipped: its two values cannot tell background, pen
    // and brush apart.
    for (const auto& [draw, expected] : kCases)
        for (const PixelFormat format : std::span(kFormats).subspan(1)) EXPECT_EQ(Sketch(format, draw), expected);
}

TEST(DeviceContextTest, LaysPixelsOutAsTheBlittersExpect) {
    // Rows are padded to four bytes. The second pixel is bit 6 of the first byte in Indexed1 and
    // its low half in Indexed4. In Rgb565, {255, 15, 8} keeps 31, 3 and 1, which pack to 0xF861
    // and are stored low byte first.
    const struct {
        PixelFormat format;
        Color color;
        std::vector<uint8_t> row;
    } kCases[] = {
        {PixelFormat::Indexed1, {200, 0, 0}, {0x40, 0, 0, 0}},
        {PixelFormat::Indexed4, {0, 200, 0}, {0x02, 0, 0, 0}},
        {PixelFormat::Indexed8, {200, 200, 0}, {0, 1, 0, 0}},  // As near to green; the lower index wins.
        {PixelFormat::Rgb555, {255, 15, 8}, {0, 0, 0x21, 0x7C}},
        {PixelFormat::Rgb565, {255, 15, 8}, {0, 0, 0x61, 0xF8}},
        {PixelFormat::Rgb32, {1, 2, 3}, {0, 0, 0, 0, 3, 2, 1, 0}},
    };
    for (const auto& row : kCases) {
        Sheet sheet(2, 1, row.format, {kBlack, kRed, kGreen});
        sheet.context.SetPixel({1, 0}, row.color);
        // One pixel past the right edge. In the indexed formats that place still lies within the
        // padded row, so an unclipped write would show in the bytes.
        sheet.context.SetPixel({2, 0}, kWhite);
        EXPECT_EQ(std::vector(sheet.bitmap.GetRow(0), sheet.bitmap.GetRow(1)), row.row);
        EXPECT_EQ(sheet.context.GetPixel({2, 0}), std::nullopt);
    }
}

TEST(DeviceContextTest, CopiesAndStretchesBetweenAnyFormatsAsSinglePixelsWould) {
    std::mt19937 random(1);
    const auto between = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
    // Gives a sheet a random colour table and random bytes, padding included. std::ref makes
    // std::generate advance the shared generator instead of a copy of it.
    const auto scramble = [&](Sheet& sheet) {
        std::vector<Color> colors(between(2, 256));
        for (Color& color : colors) color = UnpackColor(PixelFormat::Rgb32, static_cast<uint32_t>(random()));
        sheet.bitmap.SetColorTable(colors);
        std::generate(sheet.bitmap.GetRow(0), sheet.bitmap.GetRow(sheet.bitmap.GetHeight()), std::ref(random));
    };
    for (const PixelFormat from : kFormats) {
        for (const PixelFormat to : kFormats) {
            for (int round = 0; round < 20; ++round) {
                Sheet source(21, 9, from), actual(19, 8, to), expected(19, 8, to);
                scramble(source);
                // The ranges let the rectangle stick out of the 21 by 9 source on every side but
                // never let it be empty, since left stays below right and top below bottom.
                const Rect in{between(-3, 8), between(-2, 3), between(9, 24), between(4, 11)};
                Rect out{between(-6, 6), between(-3, 3), between(7, 30), between(4, 12)};
                // Odd rounds test Copy, which does not scale, so the target takes the size of the
                // source rectangle.
                if (round % 2) out = {out.left, out.top, out.left + in.GetWidth(), out.top + in.GetHeight()};
                // Rewinding the generator gives both targets the same colours and pixels, so that
                // parts the copy leaves alone compare equal too.
                const auto before = random;
                scramble(actual);
                random = before;
                scramble(expected);

                if (round % 2)
                    actual.context.Copy({out.left, out.top}, source.context, in);
                else
                    actual.context.Stretch(out, source.context, in);
                for (int y = 0; y < out.GetHeight(); ++y) {
                    for (int x = 0; x < out.GetWidth(); ++x) {
                        // Takes the source pixel under the centre of each target pixel. From width
                        // 3 to width 2, x = 0 gives 3 / 4 = 0 and x = 1 gives 9 / 4 = 2. With
                        // equal widths it gives x itself, so the same model serves Copy.
                        const Point centre{in.left + (2 * x + 1) * in.GetWidth() / (2 * out.GetWidth()),
                                           in.top + (2 * y + 1) * in.GetHeight() / (2 * out.GetHeight())};
                        // Where the source has no pixel, the target keeps what it had; SetPixel in
                        // turn drops points outside the target.
                        if (const auto color = source.context.GetPixel(centre))
                            expected.context.SetPixel({out.left + x, out.top + y}, *color);
                    }
                }
                ASSERT_EQ(actual.GetValues(), expected.GetValues())
                    << static_cast<int>(from) << " to " << static_cast<int>(to) << ", round " << round;
            }
        }
    }
}

TEST(DeviceContextTest, KeepsIndicesOnlyBetweenEqualPalettes) {
    // Entries 0 and 2 are the same red, so a kept index 2 stays 2 while a match by colour finds 0
    // first.
    const std::vector<Color> twins = {kRed, kGreen, kRed};
    const std::vector<uint32_t> kept = {2, 1, 0}, nearest = {0, 1, 0};
    Sheet source(3, 1, PixelFormat::Indexed8, twins), equal(3, 1, PixelFormat::Indexed4, twins);
    Sheet follower(3, 1, PixelFormat::Indexed8);
    source.SetRow(kept);
    const auto palette = std::make_shared<LogicalPalette>(twins);
    follower.context.SelectPalette(palette);

    for (Sheet* sheet : {&equal, &follower}) {
        sheet->context.Copy({}, source.context, {0, 0, 3, 1});
        EXPECT_EQ(sheet->GetValues(), kept);
    }
    // The context shares this palette, so the change counts from its next copy. The green still
    // matches entry 1; only the red at index 2 shows that indices are no longer kept.
    palette->SetEntries(1, std::vector<Color>{{0, 250, 0}});
    follower.context.Copy({}, source.context, {0, 0, 3, 1});
    EXPECT_EQ(follower.GetValues(), nearest);

    follower.context.SetPixel({0, 0}, PaletteIndex{2});
    EXPECT_EQ(follower.bitmap.GetValue(0, 0), 2u);
}

TEST(DeviceContextTest, AnInvertedCopyFlipsTheConvertedPixels) {
    Sheet source(2, 1, PixelFormat::Rgb565), mask(2, 1, PixelFormat::Indexed1, {kWhite, kBlack});
    Sheet deep(2, 1, PixelFormat::Rgb32);
    source.SetRow({0xFFFF, 0x001F});
    // Conversion comes first: white becomes index 0 and blue, nearer to black than to white, index
    // 1. Inverting then gives 1 and 0.
    mask.context.Copy({}, source.context, {0, 0, 2, 1}, CopyMode::Invert);
    deep.context.Copy({}, source.context, {0, 0, 2, 1}, CopyMode::Invert);
    EXPECT_EQ(mask.GetValues(), (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(deep.GetValues(), (std::vector<uint32_t>{0, 0xFFFF00}));
}

TEST(DeviceContextTest, CopiesWithinOneBitmapAndFromAnyDistance) {
    Sheet sheet(4, 1, PixelFormat::Rgb32), empty(1, 1, PixelFormat::Rgb32);
    empty.bitmap.Free();
    sheet.SetRow({1, 2, 3, 4});
    // Source and target overlap by three pixels. Copying left to right in place would spread the
    // first value and give 1, 1, 1, 1.
    sheet.context.Copy({1, 0}, sheet.context, {0, 0, 4, 1});
    sheet.context.Copy({INT_MAX, INT_MIN}, sheet.context, {INT_MIN, INT_MIN, INT_MAX, INT_MAX});
    sheet.context.Copy({}, empty.context, {0, 0, 4, 1});
    empty.context.Copy({}, sheet.context, {0, 0, 4, 1});
    EXPECT_EQ(sheet.GetValues(), (std::vector<uint32_t>{1, 1, 2, 3}));
    // The visible pixels lie about half way across this huge target, which maps them all to source
    // column 2, where the value is 2.
    sheet.context.Stretch({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, sheet.context, {0, 0, 4, 1});
    EXPECT_EQ(sheet.GetValues(), (std::vector<uint32_t>{2, 2, 2, 2}));
}

TEST(DeviceContextTest, DrawsTextBlackOnAWhiteBoxWhereverItIsCut) {
    // The length is given because the text holds a zero byte, at which the constructor would
    // otherwise stop.
    const std::string text("Pony\0\xE9", 6);
    Sheet whole(100, 30, PixelFormat::Indexed8, {kRed, kWhite, kBlack}), cut(20, 6, PixelFormat::Rgb565);
    // Clears what setting up the bitmap has marked, so the next call reports the text box alone.
    whole.bitmap.TakeChangedArea();
    whole.context.DrawText({10, 5}, text);
    const Rect box = whole.bitmap.TakeChangedArea();
    EXPECT_EQ((Point{box.left, box.top}), (Point{10, 5}));
    const std::vector<uint32_t> values = whole.GetValues();
    EXPECT_EQ(std::ranges::count(values, 0u), 100 * 30 - box.GetWidth() * box.GetHeight());
    EXPECT_GT(std::ranges::count(values, 2u), 60);
    EXPECT_GT(std::ranges::count(values, 1u), std::ranges::count(values, 2u));

    for (const Point at : {Point{-7, -6}, {INT_MAX, 0}, {INT_MIN, INT_MIN}}) cut.context.DrawText(at, text);
    // Text at (-7, -6) here and at (10, 5) on the other sheet differs by 17 and 11. The two
    // far-off drawings must leave these pixels alone.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(cut.context.GetPixel({x, y}), whole.context.GetPixel({x + 17, y + 11}));
}

}  // namespace
}  // namespace platform
