/*
 * Fades by rewriting the 256 palette entries while a still picture stays on the display. The
 * constructor prepares a black picture, a scene picture and the volume step, and Run picks the
 * direction. Both directions first save the full colours with ReadScreenColors, because ShowLevel
 * and ReplaceWhitePixels work from them. Fading in also renders the scene off screen beforehand
 * and hands the display back to it at the end.
 */
#include "framework/scene/QxPaletteFade.h"

#include <algorithm>

#include "engine/core/LumoScope.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/graphics/worlds/LumoWorldLock.h"
#include "engine/scene/LumoViewport.h"
#include "engine/window/LumoWinDisplay.h"
#include "framework/scene/QxNode.h"
#include "platform/audio/SoundDriver.h"
#include "platform/system/Clock.h"

namespace {

// Levels run from 0 to 49, so full brightness is not one of them; at 12 ms each a fade lasts at
// least 600 ms.
constexpr int kLevels = 50;
constexpr uint32_t kStepMilliseconds = 12;
constexpr LumoRect kFullRect{0, 0, QxNode::kViewWidth, QxNode::kViewHeight};
/// What plain and keyed pixmaps have in common.
constexpr LumoWorldFlags kPictureFlags = kPixmapWorldFlags & kKeyedPixmapWorldFlags;

// Going from 0 to 100 in 30 steps gives 100 / 30 + 1 = 4. For a small fall such as 10 to 0 in 50
// steps the division gives 0 and the sum 1, so the minimum with -1 keeps the volume from moving
// away from its target.
int VolumeStep(int from, int to, int steps) {
    if (from == to) return 0;
    const int step = (to - from) / steps + 1;
    return to < from ? std::min(step, -1) : step;
}

void MakeBlackPicture(LumoCanvas& picture) {
    picture.CreateWorld(kPictureFlags);
    picture.CreatePixels(kFullRect.right, kFullRect.bottom);
    picture.GetWorld()->FillRect(kLumoBlack);
}

/// Makes a scope last as long as one step.
auto PaceStep() {
    // The caller must keep the result in a named variable, or the wait would happen at once
    // instead of at the end of the step.
    return LumoScopeExit([start = platform::Ticks()] {
        // The cap keeps the unsigned subtraction from wrapping: a step that took 15 ms waits 12 -
        // 12 = 0 ms.
        platform::Wait(kStepMilliseconds - std::min(platform::TicksSince(start), kStepMilliseconds));
    });
}

}  // namespace

// The application must have a display. The view is worked out from scene_, so scene_ has to stay
// declared before view_.
QxPaletteFade::QxPaletteFade(QxApplication& application, QxFade direction, int targetVolume, int volumeSteps)
    : application_(application),
      display_(*application.GetDisplay()),
      scene_(application.GetCurrentNode()),
      direction_(direction),
      view_(scene_ ? scene_->GetViewport().GetRect() : QxNode::GetViewRect()),
      targetVolume_(targetVolume) {
    if (const platform::SoundDriver* driver = application.GetSoundDriver()) volume_ = driver->MasterVolume();
    volumeStep_ = VolumeStep(volume_, targetVolume, volumeSteps);
    MakeBlackPicture(blackPicture_);
    MakeBlackPicture(scenePicture_);
    palette_.SetPrivate(true);
}

void QxPaletteFade::Run() {
    if (direction_ == QxFade::Out)
        FadeOut();
    else
        FadeIn();
}

void QxPaletteFade::FadeOut() {
    ReadScreenColors();
    if (scene_) {
        // The picture is copied off the display before anything is drawn over it.
        display_.DrawRectScaledTo(*scenePicture_.GetWorld(), view_, kFullRect);
        ReplaceWhitePixels();
        ShowPicture(scenePicture_);
    }
    for (int level = kLevels - 1; level >= 0; --level) {
        const auto step = PaceStep();
        ShowLevel(level);
    }
    // At level 0 the palette hides the picture, but its pixels are still there and would reappear
    // with the next palette, so black pixels replace them.
    ShowPicture(blackPicture_);
}

void QxPaletteFade::FadeIn() {
    if (scene_) RenderFirstFrame(*scene_);
    ReadScreenColors();
    ReplaceWhitePixels();
    ShowPicture(blackPicture_);
    for (int level = 0; level < kLevels; ++level) {
        const auto step = PaceStep();
        ShowLevel(level);
        // The picture goes up only once level 0 has blackened the palette, so that the swap cannot
        // be seen.
        if (level == 0) ShowPicture(scenePicture_);
    }

    // Level 49 shows only 49/50 of each colour and forces the first and last entries, so the saved
    // colours are put back exactly.
    palette_.SetEntries(fullColors_);
    GetScreenDevice().GetPaletteDriver().SetPalette(palette_);
    if (!scene_) return;
    // Undoes the pause from RenderFirstFrame. The forced draw then replaces the still picture,
    // including the white pixels that had borrowed another colour.
    scene_->SetPaused(false);
    scene_->draw(true);
    Flip();
}

/// Draws the frame into the scene picture, and leaves the scene paused once more than it was.
void QxPaletteFade::RenderFirstFrame(QxNode& scene) {
    // Waiting a frame's time after the restart, up to the clamp, lets a frame come due for the
    // SpendTime call below.
    scene.GetFrameClock().Restart();
    platform::Wait(std::min(scene.GetFrameTime(), LumoWorld::kDefaultElapsedClamp));

    LumoViewport& viewport = scene.GetViewport();
    // Gives the viewport its place on the display again on every way out, even when drawing
    // throws.
    const LumoScopeExit giveBack([&] {
        viewport.SetRect(view_);
        viewport.SetTarget(&display_.GetCanvas());
    });
    viewport.SetTarget(&scenePicture_);
    viewport.SetRect(kFullRect);
    // No frame ever comes due in a scene that has paused itself.
    if (scene.GetPauseCount() != 0)
        scene.draw(true);
    else
        scene.LumoWorld::SpendTime();
    scene.SetPaused(true);
}

void QxPaletteFade::ReadScreenColors() {
    palette_.SetCount(kColorCount);
    GetScreenDevice().GetPaletteDriver().GetPalette(palette_);
    palette_.GetEntries(fullColors_);
}

/// The last entry stays white throughout, so its pixels borrow the brightest colour that does fade.
void QxPaletteFade::ReplaceWhitePixels() {
    uint8_t white = kColorCount - 1;
    uint8_t bright = kColorCount - 1;
    // Below any possible sum, so that even black can be chosen when nothing brighter is there. On
    // equal sums the lowest index wins.
    int brightness = -1;
    for (int index = 0; index < kColorCount; ++index) {
        const LumoRGBColor& color = fullColors_[index];
        if (color == kLumoWhite) {
            white = static_cast<uint8_t>(index);
        } else if (const int sum = color.red + color.green + color.blue; sum > brightness) {
            bright = static_cast<uint8_t>(index);
            brightness = sum;
        }
    }

    const LumoPixelLock lock(*scenePicture_.GetWorld());
    const LumoPixelBuffer picture = lock.GetBuffer();
    // Only 8-bit pixels are palette indexes that can be swapped like this.
    if (picture.depth != 8) return;
    for (int y = 0; y < picture.height; ++y)
        std::replace(picture.GetRow(y), picture.GetRow(y) + picture.width, white, bright);
}

void QxPaletteFade::ShowLevel(int level) {
    // Multiplying first keeps the precision: 200 at level 25 gives 200 * 25 / 50 = 100, whereas 25
    // / 50 alone would be 0. Each level starts from the saved colours, so rounding does not build
    // up.
    const auto dim = [level](uint16_t channel) { return static_cast<uint16_t>(channel * level / kLevels); };
    std::array<LumoRGBColor, kColorCount> colors;
    std::ranges::transform(fullColors_, colors.begin(), [&](const LumoRGBColor& full) {
        return LumoRGBColor{dim(full.red), dim(full.green), dim(full.blue)};
    });
    colors.front() = kLumoBlack;
    colors.back() = kLumoWhite;
    palette_.SetEntries(colors);
    GetScreenDevice().GetPaletteDriver().SetPalette(palette_);
    MoveVolume();
}

void QxPaletteFade::MoveVolume() {
    volume_ += volumeStep_;
    // Stops at the target instead of overshooting: with a step of 4 and a target of 90, 88 becomes
    // 92 and is cut to 90.
    volume_ = volumeStep_ < 0 ? std::max(volume_, targetVolume_) : std::min(volume_, targetVolume_);
    if (platform::SoundDriver* driver = application_.GetSoundDriver()) driver->SetMasterVolume(volume_);
}

void QxPaletteFade::ShowPicture(LumoCanvas& picture) {
    picture.GetWorld()->DrawRectScaledTo(display_, kFullRect, view_);
    Flip();
}

void QxPaletteFade::Flip() {
    if (display_.HasBackBuffer()) display_.Flip(false);
}
