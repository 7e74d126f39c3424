/*
 * Sets the yard up in its constructor and afterwards hands most events to scripts named after the
 * anims that are pressed. The order of the set-up matters: the cache file is opened first, then
 * the pointer is created and put in place, and the script comes last. Music waits for Start.
 */
#include "game/YardNode.h"

#include "engine/scene/LumoSceneMouse.h"
#include "engine/window/LumoPointerDevice.h"
#include "framework/anim/Qx2DAnim.h"
#include "framework/application/QxApplication.h"

namespace {

constexpr std::string_view kPointer = "pointer";
constexpr std::string_view kMusic = "yard music";
constexpr int kMusicChannel = 13;
constexpr int kWithoutEnd = 0;

/// Often enough for the pointer to keep up with the hand.
constexpr uint32_t kFrameTime = 16;

}  // namespace

YardNode::YardNode(QxApplication& application) : QxNode(application, kName) {
    SetLayerKey(LumoRenderMode::ChangedParts);
    SetFrameTime(kFrameTime);
    SetTimingMode(LumoTimingMode::Fixed);

    application.OpenDataFile(kCacheFile, /*first=*/false, /*cache=*/true);
    // The pointer is kept under the mouse, so it would otherwise catch the presses meant for the
    // anims below it.
    if (Qx2DAnim* pointer = CreateAnim(kPointer)) pointer->SetMouseTransparent(true);
    FollowMouse();
    // Here rather than in Start, so that what the script shows fades in with the background.
    StartScript(kName);
}

void YardNode::Start() {
    // Streaming takes effect only if the music is not loaded yet.
    GetApplication().PlaySound(kMusic, {.channel = kMusicChannel, .loops = kWithoutEnd, .streamed = true});
    QxNode::Start();
}

void YardNode::Leave(std::string_view) { GetApplication().StopAllSounds(false); }

void YardNode::HotSpotPressed(const LumoSceneMouse& mouse) {
    QxNode::HotSpotPressed(mouse);
    // The cast gives null when the press hit nothing or something other than an anim, and then no
    // script starts.
    if (const auto* anim = dynamic_cast<Qx2DAnim*>(mouse.element)) StartScript(anim->GetName());
}

void YardNode::KeyDown(const LumoEvent& event) {
    if (event.specialKey == LumoSpecialKey::Escape) GetApplication().Quit();
}

LumoPeriodical::Due YardNode::SpendTime() {
    FollowMouse();
    return QxNode::SpendTime();
}

void YardNode::FollowMouse() {
    Qx2DAnim* pointer = FindAnim(kPointer);
    if (!pointer) return;
    const LumoPoint mouse = LumoPointerDevice::GetCurrent().GetPosition();
    const LumoRect view = GetViewRect();
    pointer->SetPosition(static_cast<float>(mouse.x - view.left), static_cast<float>(mouse.y - view.top),
                         pointer->GetZ());
}
