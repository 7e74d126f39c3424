#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/LumoNotifier.h"
#include "engine/core/LumoPeriodical.h"
#include "engine/core/LumoSubscriber.h"
#include "engine/scene/LumoBevelColors.h"
#include "engine/scene/LumoBufferedElement.h"

class LumoBitmapFont;
class LumoWinDrawPort;
struct LumoEvent;

/// What can be typed into a control.
enum class LumoInputMode {
    Anything = 0,
    Integer = 1,  ///< Digits, and a minus sign at the start.
    Decimal = 2,  ///< The same, and one decimal point.
    Name = 3,     ///< Digits, letters (some with accents) and spaces.
};

struct LumoControlSettings {
    // The commands that the control broadcasts; 0 for none.
    LumoMessage pressCommand = 0;      ///< With `pressSendsCommand`, in place of taking the focus.
    LumoMessage clickCommand = 0;      ///< With `doubleClick`, for a press that is not the second of two.
    LumoMessage editDoneCommand = 0;   ///< When the control loses the focus.
    void* commandParameter = nullptr;  ///< None stands for the `LumoControlElement` itself.

    bool pressSendsCommand = false;
    bool doubleClick = false;  ///< It takes two presses to do what one does otherwise.
    uint32_t focusDelay = 0;   ///< Milliseconds from a single press to taking the focus.
    LumoInputMode inputMode = LumoInputMode::Name;

    const LumoBitmapFont* font = nullptr;  ///< Not owned. Without one there is no label, caret or limit to the text.
    LumoBevelColors colors{};
    LumoRGBColor caretColor{0xEEEE, 0xEEEE, 0xEEEE};
    bool frameOnlyWhileEditing = true;  ///< An empty control is framed all the same.
    bool autoWidth = true;              ///< The width follows the text, up to `maxWidth`.
    int16_t maxWidth = 300;
    int16_t margin = 3;
    int16_t caretWidth = 5;
};

/// A text field or button: a label in a sunken frame. A press gives it the keyboard focus, and it then edits its text
/// with a blinking caret. It reports to its own subscribers, which must not delete any element on the spot.
class LumoControlElement : public LumoBufferedElement,
                           public LumoNotifier,
                           public LumoSubscriber,
                           public LumoPeriodical {
public:
    LumoControlElement();
    ~LumoControlElement() override;

    uint32_t GetStillTime() const override { return StillTimeAs<LumoControlElement>(GetMotionStillTime()); }

    void SetSettings(const LumoControlSettings& settings);
    const LumoControlSettings& GetSettings() const { return settings_; }

    void SetSize(int16_t width, int16_t height);
    LumoSize GetSize() const override { return size_; }

    virtual void SetText(std::string_view text);
    const std::string& GetText() const { return text_; }

    /// At most one control has the focus.
    virtual void SetFocus();
    virtual void KillFocus();
    bool HasFocus() const;
    bool IsCaretVisible() const { return caretVisible_; }

    /// Whether a point of the display lies on the control, in the first viewport that holds the point.
    bool ContainsScreenPoint(LumoPoint point) const;

    using LumoBufferedElement::SetPaused;
    void HitTest(LumoSceneMouse& mouse) override;
    void ListenToMessage(LumoMessage message, void* parameter) override;
    Due SpendTime() override;
    bool IsBlended() const override;
    void Paint(LumoGfxWorld& target, int x, int y) override;

protected:
    virtual bool AcceptChar(const LumoEvent& event) const;

    /// Fits the width to the text and the caret.
    virtual void MeasureLabel();

    virtual void DrawFrame(LumoWinDrawPort& port, const LumoRect& rect);
    virtual void DrawLabel(LumoWinDrawPort& port, int x, int y);
    virtual void DrawCaret(LumoWinDrawPort& port, int x, int y, const LumoRect& clip);

private:
    void Press();
    void Activate();
    void KeyDown(const LumoEvent& event);
    void Type(char character);
    void TextChanged();
    void ShowCaret(std::optional<uint32_t> since);
    Due TakeTurn();
    Due Blink();
    void SendCommand(LumoMessage command);

    LumoControlSettings settings_;
    LumoSize size_;
    std::string text_;
    bool caretVisible_ = false;
    std::optional<uint32_t> caretPhaseStart_;
    std::optional<uint32_t> lastPressTime_;
    uint32_t pendingSince_ = 0;
};
