/*
 * Joins the game's scenes to the window, the message boxes and the end of the program. Messages
 * enter through `ListenToMessage`, which passes input to the current scene, paint events to
 * `Repaint` and raw window messages to `HandleWindowsMessage`; scene changes and sound service
 * wait for `SpendTime`. The error and disc boxes get their wording from `GetMessageText` and are
 * shown by `ShowText`, while `NoteFailure` records what went wrong. `QxDrawSuspended` is shared by
 * these paths: `Quit`, `SetActive` and `ShowText` set it, and `Repaint` draws nothing while it
 * holds.
 */
#include "framework/application/QxApplication.h"

#include <algorithm>

#include "engine/core/LumoError.h"
#include "engine/core/LumoLog.h"
#include "engine/core/LumoScope.h"
#include "engine/core/LumoWindowState.h"
#include "engine/graphics/screen/LumoDXScreenDevice.h"
#include "engine/window/LumoCursor.h"
#include "engine/window/LumoWinDisplay.h"
#include "framework/scene/QxNode.h"
#include "platform/audio/SoundDriver.h"
#include "platform/display/Input.h"
#include "platform/display/MessageQueue.h"
#include "platform/system/File.h"
#include "platform/system/ShownText.h"

namespace {

using platform::MessageKind;

platform::DisplayDevice* FindDirectDraw() {
    const LumoDXScreenDevice* screen = LumoDXScreenDevice::GetCurrent();
    return screen ? screen->GetDirectDraw() : nullptr;
}

// Realizing works on the palette selected into the device context, so the selection has to come
// first. Without a screen palette nothing happens.
void RealizeScreenPalette(const platform::Window& window) {
    const std::shared_ptr<platform::LogicalPalette> palette = GetScreenDevice().GetPaletteDriver().GetHPalette();
    if (!palette) return;
    platform::DeviceContext context = window.GetContext();
    context.SelectPalette(palette);
    context.RealizePalette();
}

/// Whatever the show count has come to.
void ForceCursor(bool visible) {
    while (platform::IsCursorVisible() != visible) platform::ShowCursor(visible);
}

}  // namespace

QxApplication::QxApplication() { QxCurrentApplication = this; }

// The order matters. The scene goes first, while the data files, display and sound driver that it
// may use still exist, and the sounds are freed before their driver. `QxCurrentApplication` is
// cleared near the end, so code run by the earlier steps can still reach the application.
QxApplication::~QxApplication() {
    DetachAll();
    DeleteCurrentNode();
    QxNode::DeleteAllAnims();
    QxNode::DeleteAllScripts();
    QxScriptDispatcher = nullptr;
    scriptDispatcher_.reset();
    CloseAllDataFiles();
    display_.reset();
    LumoShowCursor();
    StopAllSounds(true);
    soundDriver_.reset();
    QxCurrentApplication = nullptr;
    QxDrawSuspended = false;
}

// The file name is appended directly because the folder ends in a backslash: "D:\" gives
// "D:\common.lmr". Each Retry tests the disc again and may bring up another box; a failure is
// noted only when the user gives up, so a disc inserted late leaves `HasFailed` false.
bool QxApplication::CheckCD() {
    const std::string witness = cdPath_ + "common.lmr";
    const std::string text = GetMessageText(QxStringId::InsertDisc, cdSettingsFile_);
    while (!platform::FileExists(witness)) {
        const std::string detail = "Not found: " + platform::ShownPath(witness);
        if (ShowText(text, platform::MessageBoxButtons::RetryCancel, detail) != platform::MessageBoxAnswer::Retry) {
            NoteFailure(text, detail);
            return false;
        }
    }
    return true;
}

// One file found is enough. An empty list counts as none found and so ends in the failure box. The
// detail tells a folder without data files from a folder that is not there.
bool QxApplication::CheckHD(std::span<const std::string> dataFiles) {
    if (std::ranges::any_of(dataFiles, [&](const std::string& name) { return platform::FileExists(hdPath_ + name); }))
        return true;
    const std::string folder = platform::ShownPath(hdPath_);
    TellFailure(QxStringId::NoDataFiles,
                platform::FileExists(hdPath_) ? "None of the data files is in " + folder : "Not found: " + folder,
                hdSettingsFile_);
    return false;
}

// Drawing is suspended before the fade, so that no repaint brings the picture back. The scene
// hears of the end before the quit flag is set.
void QxApplication::Quit() {
    QxDrawSuspended = true;
    Fade(QxFade::Out, 0);
    if (currentNode_) currentNode_->QuitRequested();
    SetQuitFlag();
    LumoShowCursor();
}

void QxApplication::QuitOnError(const LumoError& error) {
    TellError(error.what());
    Quit();
}

void QxApplication::TellError(std::string_view report) {
    const std::string text = GetMessageText(QxStringId::EngineError);
    NoteFailure(text, report);
    // Those that catch an engine error log its report themselves.
    ShowText(text);
}

// The first failure wins: later ones, often consequences of it, leave the record untouched.
void QxApplication::NoteFailure(std::string_view text, std::string_view detail) {
    if (failure_) return;
    failure_ = text;
    if (!detail.empty()) failure_->append("\n").append(detail);
}

void QxApplication::TellFailure(QxStringId id, std::string_view detail, const std::filesystem::path& settingsFile,
                                QxDetail shown) {
    std::string text = GetMessageText(id, settingsFile);
    if (shown == QxDetail::InTheBox) {
        text.append("\n").append(detail);
        // The detail is now part of the text; left in place, it would be recorded and logged
        // twice.
        detail = {};
    }
    NoteFailure(text, detail);
    ShowText(text, platform::MessageBoxButtons::Ok, detail);
}

std::string QxApplication::GetMessageText(QxStringId id, const std::filesystem::path& settingsFile) const {
    const std::span<const std::filesystem::path> unwritableLogs = LumoUnwritableLogPaths();
    std::string text = LoadString(id);
    // Only `EngineError` has substitutes. Where no log could be written, the entry for that case
    // is tried first, and if it is empty too, the next line falls back to `UnexpectedError`. Any
    // other entry that the table lacks stays an empty text.
    if (text.empty() && id == QxStringId::EngineError && !unwritableLogs.empty())
        text = LoadString(QxStringId::UnexpectedErrorUnlogged);
    if (text.empty() && id == QxStringId::EngineError) text = LoadString(QxStringId::UnexpectedError);
    if (const size_t mark = text.find(kQxSettingsFileMark); mark != std::string::npos) {
        std::error_code error;
        std::filesystem::path file = SettingsFileToCorrect(settingsFile);
        // If the full path cannot be worked out, the path is shown as it was found; the error code
        // keeps this from throwing while a failure is being reported.
        if (std::filesystem::path full = std::filesystem::absolute(file, error); !error) file = std::move(full);
        text.replace(mark, kQxSettingsFileMark.size(), platform::ShownText(file.lexically_normal().string()));
    }
    // With two unwritable paths the mark becomes two lines, with no line break before the first;
    // with none it becomes the path of the log in use. Only the first mark in a text is replaced.
    if (const size_t mark = text.find(kQxLogFileMark); mark != std::string::npos) {
        std::string logs;
        for (const std::filesystem::path& log : unwritableLogs)
            logs.append(logs.empty() ? "" : "\n").append(platform::ShownText(log.string()));
        if (unwritableLogs.empty()) logs = LumoLogPath().string();
        text.replace(mark, kQxLogFileMark.size(), logs);
    }
    return text;
}

platform::MessageBoxAnswer QxApplication::ShowMessage(QxStringId id, platform::MessageBoxButtons buttons) {
    return ShowText(GetMessageText(id), buttons);
}

platform::MessageBoxAnswer QxApplication::ShowText(const std::string& text, platform::MessageBoxButtons buttons,
                                                   std::string_view detail) {
    // The log is on disk before the box shows, so that a program ended under its box has said why. The program tells
    // a failure on standard error once the box has gone.
    std::string record = "Message box: " + text + "\n";
    if (!detail.empty()) record.append(detail).append("\n");
    LumoLogText(record, LumoLogCopy::FileOnly);
    // The box belongs to the desktop's screen, so a DirectDraw screen is flipped back to that
    // first, and the cursor is shown for the answer. The scope guard hides the cursor again even
    // if showing the box throws.
    RestoreGdiScreen();
    platform::ShowCursor(true);
    const LumoScopeExit hideCursor([] { platform::ShowCursor(false); });
    // Paint events that arrive under the box then find `Repaint` returning at once.
    const LumoScopedValue suspended(QxDrawSuspended, true);
    return platform::ShowMessageBox(text, LoadString(QxStringId::Title), buttons);
}

void QxApplication::RestoreGdiScreen() {
    if (const platform::DisplayDevice* directDraw = FindDirectDraw(); directDraw && holdsDirectDraw_)
        directDraw->FlipToDesktop();
}

void QxApplication::ScreenSync() {
    if (const platform::DisplayDevice* directDraw = FindDirectDraw(); directDraw && holdsDirectDraw_)
        directDraw->WaitForVerticalBlank();
}

// Without a scene the window is left black. The flip is needed only with a back buffer, where the
// drawing is not yet visible.
void QxApplication::Repaint() {
    if (QxDrawSuspended || !display_) return;
    display_->FillRect(kLumoBlack);
    if (currentNode_) currentNode_->draw(true);
    if (display_->HasBackBuffer()) display_->Flip(false);
}

void QxApplication::FlushInput() {
    platform::DropMessages(MessageKind::KeyDown, MessageKind::Character);
    platform::DropMessages(MessageKind::LeftButtonDown, MessageKind::RightButtonUp);
}

// The pending change is carried out here and not at the request, so a scene that asks for another
// is not destroyed in the middle of its own call. The flag is tested again at the end because a
// further change may have been requested meanwhile; it then gets a turn at once instead of waiting
// until the sounds are due.
LumoPeriodical::Due QxApplication::SpendTime() {
    if (switchPending_) SwitchNode();
    const Due sounds = ServiceChannels(true);
    return switchPending_ ? Due::Now() : sounds;
}

// The message decides what `parameter` points to, so a sender must pair them exactly: a raw window
// message, which the handler may alter, or a `LumoEvent`, which is only read.
void QxApplication::ListenToMessage(LumoMessage message, void* parameter) {
    switch (message) {
        case kMemoryWanted: LumoLog("%s", "me wants more memory.  feed me.\n"); break;
        case kRawWindowMessage: HandleWindowsMessage(*static_cast<LumoRawWindowMessage*>(parameter)); break;
        case kKeyUp:
        case kKeyDown:
        case kMouseUp:
        case kMouseDown: RouteInput(*static_cast<const LumoEvent*>(parameter)); break;
        case kWindowEvent:
            if (static_cast<const LumoEvent*>(parameter)->kind == LumoEventKind::Paint) Repaint();
            break;
        case kQuitRequested:
            if (currentNode_) currentNode_->QuitRequested();
            break;
        default: break;
    }
}

void QxApplication::RouteInput(const LumoEvent& event) {
    if (!currentNode_) return;
    switch (event.kind) {
        case LumoEventKind::LeftButtonDown: currentNode_->LeftButtonDown(event); break;
        case LumoEventKind::LeftButtonUp: currentNode_->LeftButtonUp(event); break;
        case LumoEventKind::RightButtonDown: currentNode_->RightButtonDown(event); break;
        case LumoEventKind::RightButtonUp: currentNode_->RightButtonUp(event); break;
        case LumoEventKind::KeyDown: currentNode_->KeyDown(event); break;
        case LumoEventKind::KeyUp: currentNode_->KeyUp(event); break;
        default: break;
    }
}

// A `break` marks the message as dealt with by clearing its kind; a `return` leaves it for the
// default handling. `Close` has to be cleared, since the default would destroy the window before
// the main loop has ended.
void QxApplication::HandleWindowsMessage(LumoRawWindowMessage& message) {
    switch (message.kind) {
        case MessageKind::ActivateApp:
            // Activation is ignored while quitting, because `SetActive(true)` would lift the
            // suspension of drawing that `Quit` has set.
            if (!IsQuitting() && message.window == LumoMainWindow) SetActive(message.active);
            return;
        case MessageKind::Close: Quit(); break;
        case MessageKind::PaletteChanged:
            // A window that answered its own palette change would cause the next one, without end.
            if (message.changer != message.window) RealizeScreenPalette(*message.window);
            break;
        case MessageKind::QueryNewPalette: RealizeScreenPalette(*message.window); break;
        default: return;
    }
    // The default handling has nothing to add.
    message.kind = MessageKind::None;
}

void QxApplication::SetActive(bool active) {
    Repaint();
    holdsDirectDraw_ = active;
    QxDrawSuspended = !active;
    // Acts only where the scene's state differs from the wanted one. Going to the background with
    // a pause count of 0 pauses it, while a count of 1 is left as it is; coming back with a count
    // of 1 calls `SetPaused(false)`, and with 0 does nothing.
    if (currentNode_ && (currentNode_->GetPauseCount() != 0) == active) currentNode_->SetPaused(!active);
    if (active)
        ResumeAllSounds();
    else
        PauseAllSounds();
    // The system's cursor is hidden in front and visible in the background.
    ForceCursor(!active);
}
