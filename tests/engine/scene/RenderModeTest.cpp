// Whatever happens to a scene, every render mode must leave the picture that a full redraw leaves.

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "engine/core/LumoWindowState.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/scene/LumoAnimElement.h"
#include "engine/scene/LumoBitmapFont.h"
#include "engine/scene/LumoCanvasBackground.h"
#include "engine/scene/LumoCanvasFrame.h"
#include "engine/scene/LumoControlElement.h"
#include "engine/scene/LumoRectElement.h"
#include "engine/scene/LumoTextElement.h"
#include "engine/scene/SceneFixture.h"
#include "engine/startup/LumoInitDirectX.h"
#include "engine/window/LumoWinDisplay.h"

namespace {

// The views lie apart inside the 160 by 80 target. Scenes of even seed use just the first, those
// of odd seed both.
constexpr LumoRect kViews[] = {{8, 4, 104, 76}, {110, 10, 150, 60}};

/// Scenes of the same seed go through the same changes.
class RandomScene {
public:
    // Nothing drawn from random_ may depend on the target or the mode. One extra draw in one of
    // two scenes of a seed would set all their later changes apart, and the comparison would mean
    // nothing.
    RandomScene(uint32_t seed, LumoCanvas& target, LumoRenderMode mode) : random_(seed) {
        font_.SetFont(Noise(4, 5 * 4, true), 4, 5);
        world_.SetBackground(std::make_unique<LumoCanvasBackground>(Noise(120, 90, false)));
        for (const LumoRect& rect : std::span(kViews).first(1 + seed % 2)) {
            LumoViewport& viewport = world_.AddViewport();
            viewport.SetTarget(&target);
            viewport.SetRect(rect);
        }
        if (seed % 3 == 0) world_.AddViewport();  // One without a target comes last.
        // Takes the render mode. Apart from the target, this is all in which the setup of two
        // scenes of a seed differs.
        world_.SetLayerKey(mode);
        for (int i = 0; i < 12; ++i) Spawn();
    }

    void Step() {
        // Zero to three changes, so some frames follow no change at all and must leave the picture
        // as it was.
        for (int count = Below(4); count > 0; --count) Change();
        world_.RenderFrame(false);
    }

    /// Has the next frame work the order of drawing out anew, whatever it was told of.
    void ForgetOrder() { world_.NoteReordered(); }

private:
    // Gives 0 to limit - 1. The limit must be above zero, as it is a divisor.
    int Below(int limit) { return static_cast<int>(random_() % limit); }
    // Steps in quarters and leaves out `high`: Between(-1, 1) gives -1 to 0.75. Quarters are exact
    // in a float, so small moves add up without rounding, yet positions often fall between pixels.
    float Between(int low, int high) { return static_cast<float>(4 * low + Below(4 * (high - low))) / 4; }
    LumoRGBColor Color() { return LumoRGBColor::FromBytes(Below(256), Below(256), Below(256)); }
    // A start of 7 is the string's length, which substr allows, and gives an empty text.
    std::string Text() { return std::string("\1\2\3\2\1\3\3").substr(Below(8)); }

    LumoCanvas* Noise(int width, int height, bool keyed) {
        LumoCanvas* canvas = gallery_.Blank(width, height, keyed ? std::optional(kLumoBlack) : std::nullopt);
        // The cap keeps the shift within an int at 32 bits per pixel, where 1 << 32 would be
        // undefined. At 8 bits it gives 256 values.
        const int valueCount = 1 << std::min(canvas->GetWorld()->GetDepth(), 24);
        Values values(width * height);
        // Has to be read before SetValues overwrites the pixel that holds it.
        const uint32_t key = canvas->GetWorld()->GetBuffer().GetValue(0, 0);  // Where a new picture keeps it.
        for (uint32_t& value : values) value = Below(3) == 0 ? key : Below(valueCount);
        SetValues(*canvas->GetWorld(), values);
        if (keyed && Below(3) == 0) canvas->GetWorld()->SetBlend(1, 7);
        return canvas;
    }

    LumoCanvas* Sprite() {
        const int width = 1 + Below(30);
        const int height = 1 + Below(30);
        // About two in three sprites are keyed, so both pictures with holes and solid ones cover
        // what lies beneath them.
        return Noise(width, height, Below(3) != 0);
    }

    /// Gives an element another look, by the means of its kind.
    void Restyle(LumoElement& element) {
        // Starts at 0, so rectangles and controls also get empty sizes.
        const auto width = static_cast<int16_t>(Below(30));
        const auto height = static_cast<int16_t>(Below(30));
        if (auto* picture = dynamic_cast<LumoCanvasElement*>(&element)) {
            // A new element has no canvas yet and must get one here, since the lines below draw
            // into it.
            if (!picture->GetCanvas() || Below(3) == 0) return picture->SetCanvas(Sprite());
            // Runs from the middle to the far corner: a width of 20 and a height of 10 give (10,
            // 5) to (20, 10). Sprites are 1 to 30 pixels on a side, so the area may lie partly or
            // wholly outside the canvas.
            const LumoRect area{width / 2, height / 2, width, height};
            picture->GetCanvas()->GetWorld()->FillRect(Color(), area);
            // FillRect draws into the canvas and not through the element, so the element is told
            // here which part has changed.
            picture->MarkAreaChanged(area);
        } else if (auto* rect = dynamic_cast<LumoRectElement*>(&element)) {
            rect->SetSize(width, height);
            rect->SetStyle({{Color(), Color(), Color()}, Below(2) == 0, Below(2) == 0});
        } else if (auto* text = dynamic_cast<LumoTextElement*>(&element)) {
            text->SetFont(&font_);
            text->SetText(Text());
        } else if (auto* control = dynamic_cast<LumoControlElement*>(&element)) {
            control->SetSettings({.font = &font_});
            control->SetSize(width, height);
            control->SetText(Text());
        } else if (auto* anim = dynamic_cast<LumoAnimElement*>(&element)) {
            // Takes a frame away while the animation may be showing it. Deleting null does
            // nothing, so an animation without a current frame needs no check.
            if (Below(4) == 0) delete anim->GetCurrentFrame();
            auto* frame = new LumoCanvasFrame;
            frame->SetCanvas(Sprite());
            frame->SetValues(width - 15, height - 15, 0);
            frame->SetTicksPerFrame(1 + Below(9));
            // Each restyle adds a frame to those already there, so an animation that is restyled
            // often comes to change its picture by itself.
            frame->LinkToAnim(*anim, 0);
        }
    }

    void Spawn() {
        LumoElement* element = nullptr;
        switch (Below(8)) {
            case 0: element = new LumoRectElement; break;
            case 1: element = new LumoTextElement; break;
            case 2: element = new LumoControlElement; break;
            case 3: element = new LumoAnimElement; break;
            // Half of the cases end here, so pictures are the most common kind.
            default: element = new LumoCanvasElement; break;
        }
        // The look is set before the element is linked, so a new element joins the scene complete.
        Restyle(*element);
        Relink(*element);
    }

    void Relink(LumoElement& element) {
        // Must come before Pick, which searches from the world down. Once unlinked, the element
        // and its descendants can't be found there, so it never becomes a child of itself or of
        // its own descendant.
        element.Unlink();
        LumoElement* parent = Below(2) == 0 ? Pick() : nullptr;
        // A child's position counts from its parent, hence the smaller range around zero. The
        // world's range reaches past the first view's edges, so that elements are also cut off
        // there.
        const Lumo3DPoint position = parent ? Lumo3DPoint{Between(-20, 20), Between(-20, 20), Between(-1, 1)}
                                            : Lumo3DPoint{Between(-10, 90), Between(-10, 70), Between(0, 2)};
        element.SetPosition(position.x, position.y, position.z);
        // One link in four is made without the call that also invalidates, and the picture must
        // come out right all the same.
        if (Below(4) == 0)
            parent ? element.LinkToElement(*parent) : element.LinkToWorld(world_);
        else
            parent ? element.LinkToElementAndInvalidate(*parent) : element.LinkToWorldAndInvalidate(world_);
    }

    LumoElement* Pick() {
        std::vector<LumoNode*> all(world_.GetChildren().begin(), world_.GetChildren().end());
        // The vector grows while it is walked, level by level, until it holds the whole tree.
        // Inserting may move its storage, so the walk goes by index and not by iterator.
        for (size_t i = 0; i < all.size(); ++i) {
            const LumoObjectList<LumoNode>& children = all[i]->GetChildren();
            all.insert(all.end(), children.begin(), children.end());
        }
        return all.empty() ? nullptr : all[Below(std::ssize(all))]->AsElement();
    }

    void Change() {
        // This pick only tells whether the scene has an element. The next one draws again and
        // usually finds another, but can't come up empty.
        if (!Pick()) return Spawn();
        LumoElement& element = *Pick();
        const Lumo3DPoint step{Between(-6, 6), Between(-6, 6), Between(-2, 2)};
        const bool coin = Below(2) == 0;
        // This and the values around it are drawn whether or not the chosen change uses them, so
        // what a change consumes doesn't hang on its kind.
        const int rare = Below(8);
        // `rare` is the index in the change that uses these, which checks rare < 5 first. An added
        // value needs that bound raised too.
        const float kWild[] = {NAN, -INFINITY, 65536, 4294967296.0F, -1e30F};
        // An entry listed twice comes up twice as often. In SetHidden, `rare` 0 and 1 always hide,
        // 7 always shows, and 2 to 6 hide only an element whose count is not above zero. So a
        // visible element is hidden seven times in eight, and a hidden one is told to show six
        // times in eight.
        const std::function<void()> changes[] = {
            [&] { Spawn(); },
            [&] { Spawn(); },
            [&] { Restyle(element); },
            [&] { Restyle(element); },
            [&] { Relink(element); },
            [&] { element.MoveBy(step.x, step.y, 0); },
            [&] { element.MoveBy(step.x, step.y, 0); },
            [&] { element.MoveBy(0, 0, step.z); },
            [&] { element.SetStepPerFrame(rare == 0 ? step.z : 0, 0, 0); },
            [&] { element.SetHidden(rare < 2 || (rare < 7 && element.GetHideCount() <= 0)); },
            [&] { element.SetHideCount(0); },
            [&] { element.SetChildrenFollowVisibility(coin); },
            [&] { element.SetClip(coin ? std::optional(element.GetRect().Moved(rare - 4, 3)) : std::nullopt); },
            [&] { coin ? element.MarkDead() : delete &element; },
            [&] { element.Invalidate(); },
            [&] { element.MoveBy(rare < 5 && coin ? kWild[rare] : 0, 0, rare < 5 && !coin ? kWild[rare] : 0); },
            [&] { world_.GetSorter()->SetMode(static_cast<LumoSortMode>(rare % 4)); },
            [&] { element.GetSorter().SetMode(static_cast<LumoSortMode>(rare % 4)); },
            [&] { world_.GetSorter()->SetUsesFarEdge(coin); },
            [&] { rare < 2 ? world_.GetViewports().GetFirst()->MoveOrigin(step.x, step.y, 0) : void(); },
        };
        // The change may delete the element, so nothing may touch it after this call.
        changes[Below(std::size(changes))]();
    }

    std::mt19937 random_;
    // Members are destroyed from the last to the first. The world goes before the font and the
    // canvases, which its elements and background point to.
    Gallery gallery_;
    LumoBitmapFont font_;
    LumoSortedWorld world_;
};

// NameOf uses these as indices into kTargets, so both must keep the same order.
enum class Target { Offscreen, Window, CopiedScreen, FlippedScreen };

// The parameters are fetched by type with std::get, which compiles only while the three types
// differ.
class RenderModeTest : public testing::TestWithParam<std::tuple<Target, platform::PixelFormat, LumoRenderMode>> {
protected:
    static constexpr LumoSize kSize{160, 80};

    void SetUp() override {
        const auto format = std::get<platform::PixelFormat>(GetParam());
        // Comes first, since the display and the canvases made below are to match this format.
        SetDesktop(format);
        const Target kind = std::get<Target>(GetParam());
        if (kind != Target::Offscreen) {
            // An ASSERT in OpenDisplay returns from that method alone. The wrapper makes SetUp
            // stop as well.
            ASSERT_NO_FATAL_FAILURE(OpenDisplay(kind, BitsPerPixel(format)));
        }
        // As in a game, the scene brings its own colours.
        if (IsIndexed(format)) GetScreenDevice().GetPaletteDriver().SetPalette(*RandomPalette(1));
        target = display ? &display->GetCanvas() : gallery.Blank(kSize.width, kSize.height);
    }

    void OpenDisplay(Target kind, int depth) {
        LumoWinStoreStartInfo();
        display.emplace(nullptr, std::make_unique<LumoDisplayCanvas>(), "Scene");
        if (kind == Target::Window) return;

        LumoInitDirectX(kLumoDirectDraw);
        const std::vector<LumoVideoMode>& modes = GetScreenDevice().GetDrivers().front().modes;
        // The mode must have the desktop's depth, because FirstDifference compares raw pixel
        // values with those of an offscreen canvas.
        const auto mode = std::ranges::find(modes, depth, &LumoVideoMode::depth);
        ASSERT_TRUE(GetScreenDevice().SetVideoMode(&*mode));
        // True stands for the copied screen here, false for the flipped one.
        GetScreenDevice().SetFlipMode(kind == Target::CopiedScreen);
        ASSERT_TRUE(display->GetCanvas().IsScreenBacked());
    }

    /// The first pixel of the views in which what the user sees differs from `expected`.
    std::optional<std::pair<int, int>> FirstDifference(LumoCanvas& expected, size_t viewCount) {
        const LumoPixelBuffer reference = expected.GetWorld()->GetBuffer();
        // With a display, the pixels are read from the screen and not from the canvas, so a
        // picture that is drawn correctly but not brought to the screen also counts as a
        // difference.
        const platform::Bitmap& screen = platform::Screen::Get().GetFrameBuffer();
        const LumoPixelBuffer offscreen = display ? LumoPixelBuffer{} : target->GetWorld()->GetBuffer();
        for (const LumoRect& view : std::span(kViews).first(viewCount))
            for (int y = view.top; y < view.bottom; ++y)
                for (int x = view.left; x < view.right; ++x)
                    if (reference.GetValue(x, y) != (display ? screen.GetValue(x, y) : offscreen.GetValue(x, y)))
                        return std::pair(x, y);
        return std::nullopt;
    }

    Gallery gallery;
    std::optional<LumoWinDisplay> display;
    // Not owned: it points into `display` or `gallery`.
    LumoCanvas* target = nullptr;
};

TEST_P(RenderModeTest, LeavesThePictureOfAFullRedraw) {
    // Both canvases serve all the seeds and still hold the last scene's picture when the next
    // begins, so a new scene's first frame has to paint its views completely.
    LumoCanvas& expected = *gallery.Blank(kSize.width, kSize.height);
    // Four seeds are enough to meet one view and two, each with and without a viewport that has no
    // target.
    for (uint32_t seed = 0; seed < (display ? 4 : 24); ++seed) {
        RandomScene reference(seed, expected, LumoRenderMode::Full);
        RandomScene scene(seed, *target, std::get<LumoRenderMode>(GetParam()));
        for (int frame = 0; frame < 150; ++frame) {
            // Only the reference works its order out anew in each frame. If the other scene misses
            // that its order has changed, the pictures differ.
            reference.ForgetOrder();
            reference.Step();
            scene.Step();
            // Checked after each frame, so a failure names the first frame that went wrong.
            ASSERT_EQ(FirstDifference(expected, 1 + seed % 2), std::nullopt) << "seed " << seed << ", frame " << frame;
        }
    }
}

// Test names may hold only letters and digits and must be unique, so target, depth and mode number
// are run together, as in "Window32Mode" and a digit.
std::string NameOf(const testing::TestParamInfo<RenderModeTest::ParamType>& info) {
    constexpr const char* kTargets[] = {"Offscreen", "Window", "CopiedScreen", "FlippedScreen"};
    const auto [target, format, mode] = info.param;
    return kTargets[static_cast<int>(target)] + std::to_string(BitsPerPixel(format)) + "Mode" +
           std::to_string(static_cast<int>(mode));
}

// Makes 4 * 2 * 3 = 24 tests. LumoRenderMode::Full is left out because it draws the reference.
INSTANTIATE_TEST_SUITE_P(
    RandomScenes, RenderModeTest,
    testing::Combine(testing::Values(Target::Offscreen, Target::Window, Target::CopiedScreen, Target::FlippedScreen),
                     testing::Values(platform::PixelFormat::Indexed8, platform::PixelFormat::Rgb32),
                     testing::Values(LumoRenderMode::AllElements, LumoRenderMode::ChangedElements,
                                     LumoRenderMode::ChangedParts)),
    NameOf);

}  // namespace
