#include "framework/scene/QxNode.h"

#include <algorithm>
#include <vector>

#include "engine/core/LumoError.h"
#include "engine/core/LumoLog.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/graphics/worlds/LumoLoadOptions.h"
#include "engine/scene/LumoCanvasBackground.h"
#include "engine/scene/LumoCanvasHeader.h"
#include "engine/scene/LumoElement.h"
#include "engine/scene/LumoLayerRenderer.h"
#include "engine/scene/LumoMouseRouter.h"
#include "engine/scene/LumoSceneMouse.h"
#include "engine/scene/LumoViewport.h"
#include "engine/window/LumoDisplayCanvas.h"
#include "engine/window/LumoWinDisplay.h"
#include "framework/anim/Qx2DAnim.h"
#include "framework/application/QxApplication.h"
#include "framework/data/QxDataBase.h"
#include "framework/data/QxResourceTypes.h"
#include "framework/scene/QxDebugDisplay.h"
#include "framework/script/QxScriptMessage.h"
#include "platform/display/Desktop.h"
#include "platform/system/Clock.h"
#include "platform/system/ProcessWide.h"

namespace {

/// The view's left edge is a multiple of this.
constexpr int kViewAlignment = 64;

/// Pictures may refer to a background's palette long after its scene, so the palette registry keeps them all.
struct BackgroundPalettes {
    std::vector<LumoPalette*> kept;
    LumoPalette* current = nullptr;

    /// A scene that is entered again finds the palette of its last visit.
    LumoPalette& Keep(std::unique_ptr<LumoPalette> palette) {
        const auto same = std::ranges::find_if(kept, [&](const LumoPalette* old) { return old->Equals(*palette); });
        return same != kept.end() ? **same : *kept.emplace_back(&LumoPalette::Keep(std::move(palette)));
    }
};

constinit platform::ProcessWide<BackgroundPalettes> backgroundPalettes;

void TellScripts(LumoMessage message, QxScriptEvent event) { QxScriptDispatcher->Broadcast(message, &event); }

}  // namespace

/// The renderer of a scene's view. Once the elements of a frame are updated and sorted, and before they are drawn, it
/// tells the scene of a frame that will show something: the debug display takes it in then, so that its change is
/// drawn by that frame and asks for none of its own.
class QxNode::Renderer final : public LumoLayerRenderer {
public:
    Renderer(QxNode& scene, LumoViewport& viewport) : LumoLayerRenderer(scene, viewport), scene_(scene) {}

    void Render() override {
        if (scene_.debugDisplay_ && &viewport_ == scene_.viewport_ && ShowsAnything()) scene_.ShowFrame();
        LumoLayerRenderer::Render();
    }

private:
    /// Whether the frame presents anything, as `Render` will find: in the modes that draw every element, and on a
    /// screen that can only flip, every frame does.
    bool ShowsAnything() {
        LumoCanvas* target = viewport_.GetTarget();
        const LumoDisplayCanvas* display = viewport_.GetLiveCanvas();
        if (GetMode() < LumoRenderMode::ChangedElements || HasInvalidArea() || world_.NeedsFullRedraw() ||
            (display && display->NeedsFullPresent()) ||
            (target && target->IsScreenBacked() && !GetScreenDevice().PresentsRegions()))
            return true;
        return std::ranges::any_of(world_.GetDrawingOrder(), [](const LumoElement* element) {
            return element->IsChanged() && !element->IsHidden();
        });
    }

    QxNode& scene_;
};

QxNode::QxNode(QxApplication& application, std::string_view name, std::string_view backgroundName)
    : name_(name), application_(application) {
    if (!QxScriptDispatcher) throw LumoError(LumoErrorCode::Null);
    application.SetCurrentNode(this);
    try {
        viewport_ = &AddViewport();
        viewport_->SetRect(GetViewRect());
        viewport_->SetTarget(&application.GetDisplay()->GetCanvas());
        LoadBackground(backgroundName.empty() ? name_ + " background" : std::string(backgroundName));

        mouseRouter_ = std::make_unique<LumoMouseRouter>();
        mouseRouter_->GetQueryNotifier().AddSubscriber(this);
        mouseRouter_->GetSceneNotifier().AddSubscriber(this);

        uint32_t debugDisplay = 0;
        application.ReadRegistryDword("Debug Display", 0, debugDisplay);
        if (debugDisplay != 0) QxNode::ShowDebugDisplay();
    } catch (...) {
        ResignAsCurrent();
        throw;
    }
}

QxNode::~QxNode() {
    ResignAsCurrent();
    UnlinkAndReleaseAnims();
    QxNode::HideDebugDisplay();
    FlushReleasedAnims();
    DeleteSceneBoundScripts();
}

/// The application lets go of a scene before it deletes it, but cannot know of one whose constructor throws.
void QxNode::ResignAsCurrent() {
    if (application_.GetCurrentNode() == this) application_.SetCurrentNode(nullptr);
}

LumoRect QxNode::GetViewRect() {
    const int left = GetScreenDevice().GetWidth() / 2 - kViewWidth / 2;
    const int top = GetScreenDevice().GetHeight() / 2 - kViewHeight / 2;
    return LumoRect::At(left - left % kViewAlignment, top, kViewWidth, kViewHeight);
}

LumoPalette* QxNode::GetCurrentPalette() { return backgroundPalettes->current; }

void QxNode::SetCurrentPalette(LumoPalette* palette) { backgroundPalettes->current = palette; }

void QxNode::LoadBackground(const std::string& name) {
    const QxResource resource = application_.FindResource(kQxCanvasType, name);
    if (!resource) {
        LumoLog("Error: can't find background %s.\n", name.c_str());
        throw LumoError(LumoErrorCode::CantOpen);
    }

    // The palette goes to the screen first, because pictures are converted to the screen's colours as they load.
    LumoCanvasHeader header;
    header.Read(resource.Open());
    LumoPalette* palette = header.palette ? &backgroundPalettes->Keep(std::move(header.palette)) : nullptr;
    if (palette) GetScreenDevice().GetPaletteDriver().SetPalette(*palette);
    SetCurrentPalette(palette);
    LumoLoadPaletteMode = LumoPaletteMode::ConvertToScreen;

    LumoCanvas* picture = application_.LoadCanvas(name, true);
    if (!picture) throw LumoError(LumoErrorCode::BadFormat);
    SetBackground(std::make_unique<LumoCanvasBackground>(picture));
}

void QxNode::Start() { TellScripts(kScriptSceneStarted, {.name = name_}); }

void QxNode::HotSpotPressed(const LumoSceneMouse& mouse) {
    if (mouse.hit == LumoHit::ElementWithCanvas)
        TellScripts(kScriptHotSpotPressed, {.element = mouse.element, .mouse = &mouse});
}

void QxNode::AnimStopped(Qx2DAnim& anim, int sequence) {
    TellScripts(kScriptAnimStopped, {.name = anim.GetName(), .sequence = sequence});
}

void QxNode::SoundEnded(std::string_view name, bool /*playedOut*/) { TellScripts(kScriptSoundEnded, {.name = name}); }

void QxNode::MovieEnded(std::string_view fileName) { TellScripts(kScriptMovieEnded, {.name = fileName}); }

void QxNode::ScriptStopped(std::string_view script) { TellScripts(kScriptEnded, {.name = script}); }

void QxNode::ScriptEnded(std::string_view script) { TellScripts(kScriptEnded, {.name = script}); }

LumoPeriodical::Due QxNode::SpendTime() {
    FlushReleasedAnims();
    DeleteFinishedScripts();
    TellScripts(kScriptStep, {.scene = this});
    const Due frame = LumoSortedWorld::SpendTime();
    // The frame's events may have woken scripts.
    return Earliest(frame, GetScriptsDue());
}

void QxNode::SetPaused(bool paused) {
    LumoSortedWorld::SetPaused(paused);
    if (GetPauseCount() == (paused ? 1 : 0))
        QxScriptDispatcher->Broadcast(paused ? kScriptScenePaused : kScriptSceneResumed);
}

void QxNode::draw(bool force) {
    if (QxDrawSuspended) return;
    try {
        LumoSortedWorld::RenderFrame(force);
    } catch (const LumoError& error) {
        LumoLog("Exception caught in QxNode::draw(): %s\n", error.what());
        application_.QuitOnError(error);
    }
}

void QxNode::ListenToMessage(LumoMessage message, void* parameter) {
    if (!inputBlocked_ && (message == kScenePress || message == kSceneRelease)) {
        const auto& mouse = *static_cast<const LumoSceneMouse*>(parameter);
        if (mouse.hit != LumoHit::Background) message == kScenePress ? HotSpotPressed(mouse) : HotSpotReleased(mouse);
    }
    LumoSortedWorld::ListenToMessage(message, parameter);
}

void QxNode::ShowDebugDisplay() {
    if (!debugDisplay_) debugDisplay_ = QxDebugDisplay::Create(*this);
}

void QxNode::HideDebugDisplay() { debugDisplay_.reset(); }

std::unique_ptr<LumoLayerRenderer> QxNode::CreateLayer(LumoViewport& viewport) {
    return std::make_unique<Renderer>(*this, viewport);
}

void QxNode::ShowFrame() {
    if (debugDisplay_->NoteFrame(platform::Ticks(), platform::GetShownPictures())) UpdateFrameRate();
}

void QxNode::UpdateFrameRate() {
    if (debugDisplay_) debugDisplay_->Update(debugDisplay_->GetFrameRate(GetFrameTime()), platform::GetMemoryStatus());
}
