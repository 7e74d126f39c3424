/*
 * Checks how a frame is scaled onto a larger or smaller target, centred with black bars. The main
 * test compares every target pixel with a simple calculation over random changes; the others fix
 * the areas reported as written, the mode that writes palette indices, and the mapping of the
 * pointer. A presenter remembers what it wrote last, so the order of updates on one object matters
 * throughout.
 */
#include "platform/display/Presenter.h"

#include <gtest/gtest.h>

#include <random>

namespace platform {
namespace {

constexpr std::uint32_t kUntouched = 0xDEADBEEF;

// A target whose rows are three pixels longer than its width. Those extra pixels keep the marker
// value unless something writes past the end of a row.
struct Canvas {
    Canvas(int w, int h) : width(w), height(h), pixels((w + 3) * h, kUntouched) {}

    PresentTarget Target() { return {pixels.data(), width, height, width + 3}; }
    std::uint32_t At(int x, int y) const { return pixels[y * (width + 3) + x]; }

    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

// The expected colour: through the colour table for indexed formats, otherwise unpacked from the
// pixel itself.
std::uint32_t ColourAt(const Bitmap& frame, int x, int y) {
    const std::uint32_t value = frame.GetValue(x, y);
    return PackColor(PixelFormat::Rgb32, IsIndexed(frame.GetFormat()) ? frame.GetColorTable()[value]
                                                                      : UnpackColor(frame.GetFormat(), value));
}

TEST(Presenter, UpdatesGiveThePictureThatAPlainLoopGives) {
    struct Case {
        int width, height;
        Rect picture;
    };
    // The frame is 40 by 30, and its shape is kept. On 160 by 90 the picture is 120 wide with bars
    // of 20; on 107 by 100 it is 107 * 3 / 4 = 80 high, from 10 to 90.
    const Case cases[] = {
        {40, 30, {0, 0, 40, 30}},
        {160, 90, {20, 0, 140, 90}},
        {107, 100, {0, 10, 107, 90}},
        {33, 21, {2, 0, 30, 21}},
    };
    // A fixed seed, so a failure comes back on the next run.
    std::mt19937 random(1);
    const auto upTo = [&](int limit) { return static_cast<int>(random() % limit); };
    for (const PixelFormat format :
         {PixelFormat::Indexed4, PixelFormat::Indexed8, PixelFormat::Rgb555, PixelFormat::Rgb565, PixelFormat::Rgb32}) {
        Bitmap frame;
        ASSERT_FALSE(frame.Allocate(40, 30, format));
        // Kept across the sizes on purpose: a new canvas has to be written in full although the
        // presenter has already shown this frame elsewhere.
        Presenter presenter;
        for (const auto& [width, height, picture] : cases) {
            Canvas canvas(width, height);
            for (int step = 0; step < 30; ++step) {
                if (step % 10 == 0) {
                    std::vector<Color> colours(kMaxPaletteSize);
                    for (Color& colour : colours) colour = UnpackColor(PixelFormat::Rgb32, random());
                    frame.SetColorTable(colours);
                }
                // The rectangle may be empty or reach over the edge of the frame, up to 58 on a
                // width of 40.
                const int left = upTo(40), top = upTo(30);
                frame.Fill({left, top, left + upTo(20), top + upTo(20)},
                           random() >> (32 - std::min(frame.GetDepth(), 24)));

                const Canvas before = canvas;
                const Rect written = presenter.Update(frame, frame.TakeChangedArea(), canvas.Target());
                for (int y = 0; y < height; ++y) {
                    for (int x = 0; x < width; ++x) {
                        // The frame pixel under the centre of a target pixel, in integers. On the
                        // 120 wide picture, the third pixel gives 5 * 40 / 240 = 0 and the fourth
                        // 7 * 40 / 240 = 1, so each frame pixel covers three.
                        const Point under{(2 * (x - picture.left) + 1) * 40 / (2 * picture.GetWidth()),
                                          (2 * (y - picture.top) + 1) * 30 / (2 * picture.GetHeight())};
                        const bool inside = picture.Contains({x, y});
                        ASSERT_EQ(canvas.At(x, y), inside ? ColourAt(frame, under.x, under.y) : 0) << x << "," << y;
                        // Whatever changed must lie within the reported area, or a caller that
                        // shows just that area would miss it.
                        ASSERT_TRUE(written.Contains({x, y}) || canvas.At(x, y) == before.At(x, y));
                        ASSERT_TRUE(!inside || presenter.ToFrame({x, y}) == under);
                    }
                    ASSERT_EQ(canvas.At(width, y), kUntouched);
                }
            }
        }
    }
}

TEST(Presenter, WritesOnlyWhatLooksDifferent) {
    Bitmap frame;
    ASSERT_FALSE(frame.Allocate(40, 30, PixelFormat::Rgb565));
    Canvas canvas(100, 60);
    Presenter presenter;
    // The whole frame is offered as changed each time, so a smaller result comes from comparing
    // the contents.
    const auto update = [&] { return presenter.Update(frame, frame.GetBounds(), canvas.Target()); };
    EXPECT_EQ(update(), (Rect{0, 0, 100, 60}));
    EXPECT_TRUE(update().IsEmpty());

    frame.Fill({3, 4, 5, 5}, 0x0100);
    // The scale is 2 and the left bar 10 wide, so x from 3 to 5 becomes 16 to 20, and y from 4 to
    // 5 becomes 8 to 10.
    EXPECT_EQ(update(), (Rect{16, 8, 20, 10}));

    presenter.Forget();
    EXPECT_EQ(update(), (Rect{0, 0, 100, 60}));
}

TEST(Presenter, WritesIndicesForATargetWithTheFramesColours) {
    Bitmap frame;
    ASSERT_FALSE(frame.Allocate(4, 2, PixelFormat::Indexed8));
    std::vector<Color> colors(256, kBlack);
    colors[7] = {10, 20, 30};
    frame.SetColorTable(colors);
    frame.Fill({1, 0, 3, 1}, 7);
    Canvas canvas(4, 2);
    Presenter presenter;
    presenter.WriteIndices(true);
    const auto update = [&] { return presenter.Update(frame, frame.GetBounds(), canvas.Target()); };
    EXPECT_EQ(update(), (Rect{0, 0, 4, 2}));
    EXPECT_EQ(canvas.pixels, (std::vector<std::uint32_t>{0, 7, 7, 0, kUntouched, kUntouched, kUntouched,  //
                                                         0, 0, 0, 0, kUntouched, kUntouched, kUntouched}));
    // The target's colour table changes with the frame's, so its pixels stay.
    colors[7] = {40, 50, 60};
    frame.SetColorTable(colors);
    EXPECT_TRUE(update().IsEmpty());

    presenter.WriteIndices(false);
    // Leaving the index mode makes the earlier contents useless, so everything is written,
    // although the frame has not changed.
    EXPECT_EQ(update(), (Rect{0, 0, 4, 2}));
    EXPECT_EQ(canvas.At(1, 0), 0x28323CU);
    // A frame without a colour table is written in colours all the same.
    presenter.WriteIndices(true);
    ASSERT_FALSE(frame.Allocate(4, 2, PixelFormat::Rgb32));
    frame.Fill({0, 0, 1, 1}, 0x123456);
    update();
    EXPECT_EQ(canvas.At(0, 0), 0x123456U);
}

TEST(Presenter, ThePointerMapsBothWaysAndStaysOnThePicture) {
    Bitmap frame;
    ASSERT_FALSE(frame.Allocate(640, 480, PixelFormat::Indexed8));
    Canvas canvas(1366, 768);
    Presenter presenter;
    // Nothing is marked as changed; the update is needed because it gives the presenter both sizes
    // for the mapping.
    presenter.Update(frame, {}, canvas.Target());
    // The diagonal covers every row and 480 of the columns. The scale is 1.6, so frame pixels
    // cover unequal numbers of target pixels and a careless rounding would not lead back.
    for (int i = 0; i < 480; ++i) {
        const Point pixel{639 - i, i};
        ASSERT_EQ(presenter.ToFrame(presenter.ToTarget(pixel)), pixel);
    }
    EXPECT_EQ(presenter.ToFrame({5, -20}), (Point{0, 0}));
    // The picture is 1,024 wide and starts at 171, so this point lies in the right bar and counts
    // as the nearest pixel.
    EXPECT_EQ(presenter.ToFrame({1365, 767}), (Point{639, 479}));
}

}  // namespace
}  // namespace platform
