/*
 * Opens the program's window at the size of the screen device, then keeps window, canvas and pixel
 * depth in step with it. The constructor lends this world to the canvas; from then on the screen
 * device's messages drive the changes. ForgetWindow takes back the shared window state, both on
 * destruction and when construction fails.
 */
#include "engine/window/LumoWinDisplay.h"

#include <string>
#include <utility>

#include "engine/core/LumoError.h"
#include "engine/core/LumoWindowState.h"
#include "engine/graphics/screen/LumoDisplaySize.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/window/LumoWinEventManager.h"

LumoWinDisplay::LumoWinDisplay(LumoTargetLink* target, std::unique_ptr<LumoDisplayCanvas> canvas,
                               const LumoString& title)
    : LumoTargetLink(target), canvas_(std::move(canvas)) {
    const LumoWinStartInfo& start = LumoGetStartInfo();
    // Checked before the subscription and the window, so this throw leaves no shared state to
    // undo.
    if (!start.stored) throw LumoError(LumoErrorCode::NoStartInfo);

    LumoWinScreenDevice& screen = GetScreenDevice();
    screen.AddSubscriber(this);
    window_ = std::make_unique<platform::Window>(
        platform::WindowClass{std::string(kWindowClass), LumoWinEventManager::GetWindowProc()}, title,
        screen.GetWidth(), screen.GetHeight());
    if (!LumoMainWindow) LumoMainWindow = window_.get();
    SetWindow(window_.get());
    try {
        if (start.showCommand == LumoShowCommand::Show) LumoCheck(window_->Show(platform::ShowCommand::Show));
        window_->Update();
        canvas_->SetBorrowedWorld(this);
    } catch (...) {
        // The destructor does not run when the constructor throws, so LumoMainWindow would be left
        // pointing to a destroyed window.
        ForgetWindow();
        throw;
    }
    LumoCurrentTarget = this;
}

LumoWinDisplay::~LumoWinDisplay() {
    // The canvas borrows this world, so it goes first. The window is destroyed only after this
    // body, when nothing here points to it any more.
    canvas_.reset();
    GetScreenDevice().Close();
    ForgetWindow();
}

void LumoWinDisplay::ListenToMessage(LumoMessage message, void* parameter) {
    LumoWinScreenDevice& screen = GetScreenDevice();
    switch (message) {
        case kScreenDeviceReplaced:
            canvas_->RecreateBackBuffer();
            SetPixelDepth(screen.GetDepth());
            break;
        case kDisplayModeLeaving: canvas_->ClearDirty(); break;
        case kDisplayModeSet: FollowMode(screen.GetWidth(), screen.GetHeight()); break;
        case kDisplayModeSetWithSize: {
            // The cast is unchecked: whoever sends this message must pass a LumoDisplaySize.
            const auto& size = *static_cast<const LumoDisplaySize*>(parameter);
            FollowMode(size.width, size.height);
            break;
        }
        case kPaletteReplaced:
            // The world must let go of a palette that is being destroyed.
            LumoWinWindowPortWorld::ListenToMessage(message, parameter);
            [[fallthrough]];
        default: LumoTargetLink::ListenToMessage(message, parameter);
    }
}

void LumoWinDisplay::FollowMode(int width, int height) {
    window_->Resize(width, height);
    canvas_->UpdateSize();
    canvas_->Reset();
    SetPixelDepth(GetScreenDevice().GetDepth());
}

void LumoWinDisplay::ForgetWindow() {
    SetWindow(nullptr);
    // If another window is the main one, the pointer and the flag belong to that one and stay.
    // Otherwise the flag is cleared too, since a leftover true would keep LumoWinPointerDevice
    // from moving the cursor.
    if (LumoMainWindow != window_.get()) return;
    LumoMainWindow = nullptr;
    LumoAppInactive = false;
}
