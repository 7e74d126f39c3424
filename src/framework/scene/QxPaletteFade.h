#pragma once

#include <array>

#include "engine/core/LumoRect.h"
#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/worlds/LumoCanvas.h"
#include "framework/application/QxApplication.h"

/// One fade of a DirectDraw screen from or to black: the palette moves in 50 steps of 12 ms over a still picture of the
/// current scene, and the master volume moves with it. Nothing else gets a turn meanwhile.
class QxPaletteFade {
public:
    /// The volume would arrive in about `volumeSteps` (at least 1) of the 50 steps.
    QxPaletteFade(QxApplication& application, QxFade direction, int targetVolume, int volumeSteps);

    void Run();

private:
    static constexpr int kColorCount = 256;

    void FadeOut();
    void FadeIn();
    void RenderFirstFrame(QxNode& scene);
    void ReadScreenColors();
    void ReplaceWhitePixels();
    void ShowLevel(int level);
    void MoveVolume();
    void ShowPicture(LumoCanvas& picture);
    void Flip();

    QxApplication& application_;
    LumoWinDisplay& display_;
    QxNode* const scene_;
    const QxFade direction_;
    const LumoRect view_;

    const int targetVolume_;
    int volume_ = 0;
    int volumeStep_ = 0;

    LumoCanvas blackPicture_;
    LumoCanvas scenePicture_;
    LumoPalette palette_;
    std::array<LumoRGBColor, kColorCount> fullColors_;
};
