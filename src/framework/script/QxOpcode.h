#pragma once

#include <cstdint>
#include <optional>

/// The operations of a compiled script. Operands are listed in the order in which the code pushes them; *name* is the
/// index of a symbol, pushed as a word, and every other operand is a number unless it says otherwise.
enum class QxOpcode : int16_t {
    // Stack and jumps.
    PushNumber = 1,     ///< A float follows in the code.
    PushSymbol = 2,     ///< A word follows in the code.
    PushAddress = 3,    ///< A word follows in the code.
    PushVariable = 4,   ///< A symbol index follows in the code; pushes that symbol's number.
    DiscardNumber = 5,  ///< number
    JumpIfZero = 8,     ///< condition, address (a word)
    Jump = 9,           ///< address (a word)
    DiscardWord = 11,   ///< a word

    // Arithmetic and logic: each pushes a number, truth being 1 or 0.
    Assign = 13,  ///< value, *variable*
    Add = 14,
    Subtract = 15,
    Multiply = 16,
    Divide = 17,
    Remainder = 18,
    Negate = 19,
    Power = 20,
    Random = 21,  ///< n; pushes a whole number from 1 to n.
    Sine = 22,
    Cosine = 23,
    SquareRoot = 24,
    Equal = 25,
    NotEqual = 26,
    Or = 27,
    And = 28,
    Not = 29,
    Greater = 30,
    GreaterOrEqual = 31,
    Less = 32,
    LessOrEqual = 33,

    // Strings: those with a destination push it.
    CopyText = 36,       ///< *source*, *destination*
    JoinText = 37,       ///< *left*, *right*, *destination*
    NumberToText = 38,   ///< value, *destination*
    CompareText = 39,    ///< *left*, *right*
    CompareNoCase = 40,  ///< *left*, *right*

    // Anims.
    ShowAnim = 43,      ///< wait, *anim*, sequence
    ShowAnimAt = 44,    ///< wait, *anim*, sequence, x, y
    WaitForAnim = 49,   ///< *anim*, sequence, and a number and a word that are not used
    HideAnim = 50,      ///< *anim*
    ReleaseAnim = 51,   ///< *anim*
    CopyAnim = 53,      ///< *anim*, *new name*, x, y, z
    MoveAnim = 56,      ///< *anim*, dx, dy, dz
    PositionAnim = 57,  ///< *anim*, x, y, z

    // Sounds.
    PlaySound = 62,     ///< wait, *sound*, channel, volume, queue, preempt
    WaitForSound = 63,  ///< *sound*
    StopSound = 64,     ///< *sound*
    StopChannel = 65,   ///< channel
    StopAllSounds = 66,

    // Control.
    StartScript = 86,    ///< wait, *script*
    WaitForScript = 87,  ///< *script*
    StopScript = 88,     ///< *script*
    StopAllScripts = 89,
    SetSceneBound = 91,  ///< flag
    SendCommand = 93,    ///< *text*
    SendNumber = 94,     ///< number
    Wait = 95,           ///< milliseconds
    GoToNode = 96,       ///< *scene*
    PauseScene = 97,     ///< flag
};

/// Compiled scripts also hold opcodes that have no effect beyond taking their operands off the stack. Gives how many
/// operands such an opcode takes, and nothing for any other.
constexpr std::optional<int> QxIdleOperandCount(QxOpcode opcode) {
    // clang-format off
    switch (static_cast<int16_t>(opcode)) {
        case 6: case 7: case 55: case 69: return 0;
        case 10: case 68: case 72: case 78: case 80: case 81: case 85: case 92: case 98: case 99: return 1;
        case 61: case 73: case 74: case 75: case 76: case 77: case 84: case 90: return 2;
        case 46: case 54: case 79: return 4;
        case 45: case 47: case 67: return 5;
        case 48: case 52: case 60: return 6;
        case 100: return 8;
        case 101: return 9;
        default: return std::nullopt;
    }
    // clang-format on
}
