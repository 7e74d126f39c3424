/*
 * Gives movies their 8-bit decoding canvas and turns the decoder's changed areas into repaint
 * requests.
 */
#include "framework/anim/QxFrameBuffer.h"

#include "engine/core/LumoScope.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/graphics/worlds/LumoCanvas.h"
#include "engine/graphics/worlds/LumoDXSurfaceWorld.h"
#include "engine/scene/LumoElement.h"
#include "framework/data/QxPixmapWorld.h"
#include "framework/scene/QxNode.h"

std::unique_ptr<LumoCanvas> QxCreateFrameCanvas(int width, int height, bool keyed) {
    constexpr int kDepth = 8;
    LumoWinScreenDevice& screen = GetScreenDevice();
    const bool indexedScreen = screen.GetDepth() == kDepth;

    // A surface always has the screen's depth, whatever it is asked for.
    auto canvas = std::make_unique<LumoCanvas>();
    if (screen.GetScreenWorld() && indexedScreen)
        canvas->SetWorld(std::make_unique<LumoDXSurfaceWorld>());
    else
        canvas->SetWorld(std::make_unique<QxPixmapWorld>());
    if (!indexedScreen) canvas->GetWorld()->SetPalette(QxNode::GetCurrentPalette());

    // The setting lasts until the function returns, so it has to be made before CreatePixels.
    const LumoScopedValue inSystemMemory(LumoDXUseSystemMemory, true);
    canvas->CreatePixels(width, height, nullptr, keyed ? std::optional(kQxFrameKeyColor) : std::nullopt, kDepth);
    return canvas;
}

void QxRepaintChanges(LumoElement& element, std::span<const platform::MovieRect> changes, int scale) {
    // An element that has moved or changed size must also be repainted where it last stood, which
    // the changed areas do not cover.
    if (element.GetRect() != element.GetLastDrawnRect()) return element.MarkChanged();
    // With a scale of 2, an area from 10 to 20 becomes one from 20 to 40.
    for (const platform::MovieRect& rect : changes)
        element.MarkAreaChanged({rect.left * scale, rect.top * scale, rect.right * scale, rect.bottom * scale});
}
