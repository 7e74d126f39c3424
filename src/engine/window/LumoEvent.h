#pragma once

#include <cstdint>

enum class LumoEventKind {
    None = 0,
    LeftButtonDown = 1,
    LeftButtonUp = 2,
    RightButtonDown = 3,
    RightButtonUp = 4,
    KeyDown = 5,  ///< A key went down, or typed a character: one event for each.
    KeyUp = 6,
    Paint = 7,
    IgnoredPaint = 9,
};

enum class LumoSpecialKey {
    None = 0,
    Escape = 1,
    Backspace = 2,
    Return = 3,
    Delete = 4,
    Enter = 5,  ///< No key gives it. Controls take it as `Return`.
    Left = 6,
    Right = 7,
    Up = 8,
    Down = 9,
    Tab = 10,
};

/// A window message in the engine's terms: the parameter of `kWindowEvent` and of the mouse and key messages.
struct LumoEvent {
    // Bits of `modifiers`.
    static constexpr uint16_t kShift = 0x1;
    static constexpr uint16_t kAlt = 0x2 | 0x8;
    static constexpr uint16_t kControl = 0x4;

    LumoEventKind kind = LumoEventKind::None;
    uint16_t modifiers = 0;
    LumoSpecialKey specialKey = LumoSpecialKey::None;
    char character = 0;
    int32_t x = 0;  ///< Where the pointer was, for mouse and key events.
    int32_t y = 0;

    bool operator==(const LumoEvent&) const = default;
};
