#include "engine/scene/LumoControlElement.h"

#include <algorithm>

#include "engine/graphics/drawing/LumoWinDrawPort.h"
#include "engine/scene/LumoBitmapFont.h"
#include "engine/scene/LumoSceneMouse.h"
#include "engine/scene/LumoViewport.h"
#include "engine/scene/LumoWorld.h"
#include "engine/window/LumoWinEventManager.h"
#include "platform/system/Clock.h"

namespace {

constexpr uint32_t kDoubleClickTime = 800;
constexpr uint32_t kCaretPhaseTime = 600;

/// Where the fonts have their accented letters.
constexpr std::string_view kAccentedLetters =
    "\x88\x89\x8A\x8B\x8D\x8E\x8F\x90\x93\x94\x95\x98\x99\x9A\x9B\x9D\x9E\x9F";

// A control takes itself out of both when it is destroyed.
LumoControlElement* focusedControl = nullptr;
LumoControlElement* pendingControl = nullptr;  ///< Pressed, and waiting out its focus delay.

void KillAnyFocus() {
    if (focusedControl) focusedControl->KillFocus();
}

void ReleaseKeyboard(const LumoSubscriber& holder) {
    if (LumoCurrentEventManager && LumoCurrentEventManager->GetFocus() == &holder)
        LumoCurrentEventManager->SetFocus(nullptr);
}

}  // namespace

LumoControlElement::LumoControlElement() {
    SetCopiesBackground(true);
    MarkChanged();
}

LumoControlElement::~LumoControlElement() {
    if (HasFocus()) focusedControl = nullptr;
    if (pendingControl == this) pendingControl = nullptr;
    ReleaseKeyboard(*this);
}

void LumoControlElement::SetSettings(const LumoControlSettings& settings) {
    settings_ = settings;
    MarkChanged();
}

void LumoControlElement::SetSize(int16_t width, int16_t height) {
    size_ = {width, height};
    MarkChanged();
}

void LumoControlElement::SetText(std::string_view text) {
    text_ = text;
    TextChanged();
}

void LumoControlElement::TextChanged() {
    if (settings_.autoWidth) MeasureLabel();
    MarkChanged();
}

void LumoControlElement::MeasureLabel() {
    if (!settings_.font) return;
    const int needed = settings_.font->MeasureText(text_) + settings_.caretWidth + 2 * settings_.margin;
    size_.width = std::min<int>(needed, settings_.maxWidth);
}

void LumoControlElement::SendCommand(LumoMessage command) {
    if (command != 0) Broadcast(command, settings_.commandParameter ? settings_.commandParameter : this);
}

// The focus.

bool LumoControlElement::HasFocus() const { return focusedControl == this; }

void LumoControlElement::SetFocus() {
    if (HasFocus()) return;
    KillAnyFocus();
    ShowCaret(std::nullopt);
    if (LumoCurrentEventManager) LumoCurrentEventManager->SetFocus(this);
    focusedControl = this;
}

void LumoControlElement::KillFocus() {
    if (!HasFocus()) return;
    ReleaseKeyboard(*this);
    caretVisible_ = false;
    MarkChanged();
    focusedControl = nullptr;
    SendCommand(settings_.editDoneCommand);
}

LumoPeriodical::Due LumoControlElement::SpendTime() {
    const bool changed = IsChanged();
    const Due due = TakeTurn();
    // The world's turn may have passed already.
    if (!changed && IsChanged())
        if (LumoWorld* world = GetWorld()) world->NoteChange();
    return due;
}

LumoPeriodical::Due LumoControlElement::TakeTurn() {
    if (pendingControl == this) {
        const Due focusDue = Due::After(pendingSince_, settings_.focusDelay);
        if (!focusDue.IsReached()) return focusDue;
        pendingControl = nullptr;
        SetFocus();
    }
    if (!HasFocus()) return Due::Never();
    if (!IsHidden()) return Blink();
    KillFocus();
    return Due::Never();
}

void LumoControlElement::ShowCaret(std::optional<uint32_t> since) {
    caretVisible_ = true;
    caretPhaseStart_ = since;
    MarkChanged();
}

LumoPeriodical::Due LumoControlElement::Blink() {
    if (!caretPhaseStart_) caretPhaseStart_ = platform::Ticks();
    if (platform::TicksSince(*caretPhaseStart_) >= kCaretPhaseTime) {
        caretPhaseStart_ = platform::Ticks();
        caretVisible_ = !caretVisible_;
        MarkChanged();
    }
    return Due::After(*caretPhaseStart_, kCaretPhaseTime);
}

// The mouse.

void LumoControlElement::HitTest(LumoSceneMouse& mouse) {
    if (ContainsPoint(*mouse.viewport, mouse.viewPoint)) {
        mouse.hit = LumoHit::ElementWithoutCanvas;
        mouse.element = this;
        if (mouse.IsLeftPress()) Press();
    } else if (mouse.IsLeftPress()) {
        KillAnyFocus();
        pendingControl = nullptr;
    }
}

void LumoControlElement::Press() {
    if (settings_.doubleClick) {
        const bool second = lastPressTime_ && platform::TicksSince(*lastPressTime_) <= kDoubleClickTime;
        lastPressTime_ = platform::Ticks();
        second ? Activate() : SendCommand(settings_.clickCommand);
    } else if (settings_.pressSendsCommand || settings_.focusDelay == 0) {
        Activate();
    } else if (!HasFocus()) {
        KillAnyFocus();
        if (pendingControl != this) pendingSince_ = platform::Ticks();
        pendingControl = this;
    }
}

void LumoControlElement::Activate() {
    if (settings_.pressSendsCommand)
        SendCommand(settings_.pressCommand);
    else
        SetFocus();
}

bool LumoControlElement::ContainsScreenPoint(LumoPoint point) const {
    if (!GetWorld()) return false;
    for (const LumoViewport* viewport : GetWorld()->GetViewports())
        if (viewport->GetRect().Contains(point)) return ClipToView(GetRect(), *viewport).ToRect().Contains(point);
    return false;
}

// The keyboard.

void LumoControlElement::ListenToMessage(LumoMessage message, void* parameter) {
    if (!IsVisible() || message == kFocusLost)
        KillFocus();
    else if (message == kKeyDown && HasFocus())
        KeyDown(*static_cast<const LumoEvent*>(parameter));
}

void LumoControlElement::KeyDown(const LumoEvent& event) {
    switch (event.specialKey) {
        case LumoSpecialKey::None:
            // The key that typed a character comes first, as an event of its own without one.
            if (event.character != 0 && AcceptChar(event)) Type(event.character);
            break;
        case LumoSpecialKey::Backspace:
            if (text_.empty()) break;
            text_.pop_back();
            TextChanged();
            ShowCaret(platform::Ticks());
            break;
        case LumoSpecialKey::Return:
        case LumoSpecialKey::Enter: KillFocus(); break;
        default: break;
    }
}

bool LumoControlElement::AcceptChar(const LumoEvent& event) const {
    const char c = event.character;
    const bool digit = c >= '0' && c <= '9';
    const bool integer = digit || (c == '-' && text_.empty());
    switch (settings_.inputMode) {
        case LumoInputMode::Integer: return integer;
        case LumoInputMode::Decimal: return integer || (c == '.' && text_.find('.') == std::string::npos);
        case LumoInputMode::Name:
            return digit || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' ||
                   kAccentedLetters.find(c) != std::string_view::npos;
        default: return true;
    }
}

void LumoControlElement::Type(char character) {
    text_ += character;
    const int room = (settings_.autoWidth ? settings_.maxWidth : size_.width) - 2 * settings_.margin;
    if (settings_.font && settings_.font->MeasureText(text_) > room) return text_.pop_back();
    TextChanged();
    ShowCaret(platform::Ticks());
}

// The face.

bool LumoControlElement::IsBlended() const { return settings_.font && settings_.font->IsBlended(); }

void LumoControlElement::Paint(LumoGfxWorld& target, int x, int y) {
    LumoWinDrawPort port(target);
    port.SetDirectSurface(true);
    port.Lock();
    if (!settings_.frameOnlyWhileEditing || HasFocus() || text_.empty())
        DrawFrame(port, {x, y, x + size_.width, y + size_.height});
    DrawLabel(port, x, y);
    port.Unlock();
}

void LumoControlElement::DrawFrame(LumoWinDrawPort& port, const LumoRect& rect) {
    const LumoBevelColors& colors = settings_.colors;
    port.DrawBevelBox(rect, false, colors.shadow, colors.highlight, colors.fill);
}

void LumoControlElement::DrawLabel(LumoWinDrawPort& port, int x, int y) {
    const LumoBitmapFont* font = settings_.font;
    if (!font) return;
    const int margin = settings_.margin;
    const LumoRect room{0, 0, size_.width - 2 * margin, size_.height - 2 * margin};
    font->DrawTextPart(text_, *port.GetWorld(), room, x + margin, y + margin);
    if (!caretVisible_) return;
    const LumoRect insideFrame{x + 1, y + 1, x + size_.width - 1, y + size_.height - 1};
    DrawCaret(port, insideFrame.left + font->MeasureText(text_), insideFrame.top, insideFrame);
}

void LumoControlElement::DrawCaret(LumoWinDrawPort& port, int x, int y, const LumoRect& clip) {
    const int left = text_.empty() ? x : x + settings_.margin;
    const LumoRect caret = clip.Intersection({left, y, left + settings_.caretWidth, clip.bottom});
    if (caret.IsEmpty()) return;
    port.DrawBevelBox(caret, true, settings_.colors.shadow, settings_.colors.highlight, settings_.caretColor);
}
