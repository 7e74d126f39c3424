#pragma once

#include "engine/core/LumoTargetLink.h"
#include "engine/window/LumoWinEventManager.h"

/// The program as the engine sees it: the main loop, and the end of the chain of targets.
class LumoApplication : public LumoTargetLink {
public:
    /// Makes the event manager, which thus has the first turn of every pass, and becomes `LumoCurrentTarget`.
    /// With `configure`, `argument` goes to this class's own `Configure`.
    explicit LumoApplication(int argument = 0, bool configure = false);

    /// Runs passes until the quit flag is set, each followed by the wait until what it answers is due or input comes.
    /// The pass that sets the flag runs to its end, and no wait follows it.
    virtual void Run();

    virtual void Configure(int /*argument*/) {}

    /// `kQuitRequested` sets the quit flag.
    void ListenToMessage(LumoMessage message, void* parameter) override;

    /// Nothing clears the flag again.
    void SetQuitFlag() { quit_ = true; }
    bool IsQuitting() const { return quit_; }

    LumoWinEventManager& GetEventManager() { return eventManager_; }

private:
    LumoWinEventManager eventManager_;
    bool quit_ = false;
};
