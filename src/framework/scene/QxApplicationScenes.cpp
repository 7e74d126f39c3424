#include <sstream>

#include "engine/core/LumoError.h"
#include "engine/core/LumoLog.h"
#include "engine/core/LumoWindowState.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/window/LumoWinDisplay.h"
#include "framework/application/QxApplication.h"
#include "framework/scene/QxNode.h"
#include "framework/scene/QxPaletteFade.h"
#include "framework/script/QxScriptMessage.h"
#include "platform/audio/SoundDriver.h"
#include "platform/system/Ascii.h"
#include "platform/system/Clock.h"

namespace {

std::string DataFileOf(const std::string& scene) { return scene + ".lmr"; }

/// The word after the first "-node" or "/node"; empty when there is none.
std::string FindNodeArgument(const std::string& commandLine) {
    std::istringstream words(commandLine);
    std::string name;
    for (std::string word; words >> word;) {
        if (platform::EqualsIgnoringCase(word, "-node") || platform::EqualsIgnoringCase(word, "/node")) {
            words >> name;
            break;
        }
    }
    return name;
}

bool FadesPalette(int steps) { return steps != 0 && GetScreenDevice().GetScreenWorld(); }

}  // namespace

void QxApplication::GoToNode(std::string_view name, int fadeSteps, bool fadeSound) {
    fadeSound_ = fadeSound;
    fadeSteps_ = fadeSteps < 0 || fadeSteps > kMaxFadeSteps ? kMaxFadeSteps : fadeSteps;
    nextNodeName_ = name;
    switchPending_ = true;
    // The application's next turn carries it out.
    Wake();
}

void QxApplication::SwitchNode() {
    // A request made on the way must not change how this switch fades back in.
    const int steps = fadeSteps_;
    const int volume = soundDriver_ ? soundDriver_->MasterVolume() : 0;

    const bool leavesScene = currentNode_ != nullptr;
    if (leavesScene) {
        currentNode_->SetPaused(true);
        Fade(QxFade::Out, fadeSound_ ? 0 : volume, steps);
        currentNode_->Leave(std::string(nextNodeName_));
        DeleteCurrentNode();
        PurgeDataFiles();
        NodeDeleted();
    } else if (const std::string named = FindNodeArgument(LumoGetStartInfo().commandLine.str()); !named.empty()) {
        nextNodeName_ = named;
        CommandLineNode(named);
    }

    // Up to here a new request redirects this switch; from here on it waits for the next turn.
    switchPending_ = false;
    BuildNode(std::string(nextNodeName_));

    Fade(QxFade::In, volume, steps);
    // The scripts that outlive a scene were paused with it. A palette fade ends by resuming them; no other does.
    if (leavesScene && !FadesPalette(steps) && currentNode_->GetPauseCount() == 0)
        QxScriptDispatcher->Broadcast(kScriptSceneResumed);
    FlushInput();
    currentNode_->Start();
}

void QxApplication::BuildNode(const std::string& name) {
    OpenDataFile(DataFileOf(name));
    NodeCreating();
    const uint32_t start = platform::Ticks();
    ownedNode_ = CreateNewNode(name);
    if (!ownedNode_) throw LumoError(LumoErrorCode::NullPointer);
    currentNode_ = ownedNode_.get();
    LumoLog("Node \"%s\" created in %u milliseconds.\n", currentNode_->GetName().c_str(), platform::TicksSince(start));
}

void QxApplication::DeleteCurrentNode() {
    currentNode_ = nullptr;
    if (!ownedNode_) return;
    const std::string dataFile = DataFileOf(ownedNode_->GetName());
    ownedNode_.reset();
    CloseDataFile(dataFile);
}

void QxApplication::Fade(QxFade direction, int targetVolume) { Fade(direction, targetVolume, fadeSteps_); }

void QxApplication::Fade(QxFade direction, int targetVolume, int steps) {
    if (steps == 0 || !display_) return;
    if (FadesPalette(steps))
        FadePalette(direction, targetVolume, steps);
    else
        FadeVolume(targetVolume);
}

void QxApplication::FadePalette(QxFade direction, int targetVolume, int steps) {
    QxPaletteFade(*this, direction, targetVolume, steps).Run();
}

void QxApplication::FadeVolume(int targetVolume) {
    display_->FillRect(kLumoBlack);
    if (soundDriver_) soundDriver_->SetMasterVolume(targetVolume);
}
