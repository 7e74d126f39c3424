#pragma once

#include <memory>
#include <string_view>

#include "engine/core/LumoString.h"
#include "engine/core/LumoTargetLink.h"
#include "engine/graphics/worlds/LumoWinWindowPortWorld.h"
#include "engine/window/LumoDisplayCanvas.h"
#include "platform/display/Window.h"

/// The program's window, which covers the whole screen and follows its changes of mode. It is the gfx world through
/// which pictures reach the window, and a link in the chain of targets.
class LumoWinDisplay : public LumoTargetLink, public LumoWinWindowPortWorld {
public:
    static constexpr std::string_view kWindowClass = "LUMORA DISPLAY";

    /// Becomes `LumoCurrentTarget`; its window becomes `LumoMainWindow` unless there is one.
    /// Throws NoStartInfo before `LumoWinStoreStartInfo`, and OsError when the window cannot be shown.
    LumoWinDisplay(LumoTargetLink* target, std::unique_ptr<LumoDisplayCanvas> canvas, const LumoString& title);

    /// Closes the screen device.
    ~LumoWinDisplay() override;

    LumoDisplayCanvas& GetCanvas() { return *canvas_; }
    platform::Window& GetWindow() { return *window_; }

    /// Keeps the screen device's messages to itself and passes all others on.
    void ListenToMessage(LumoMessage message, void* parameter) override;

private:
    void FollowMode(int width, int height);
    void ForgetWindow();

    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<LumoDisplayCanvas> canvas_;
};
