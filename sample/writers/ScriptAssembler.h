#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/script/QxOpcode.h"
#include "framework/script/QxScriptSymbol.h"
#include "sample/writers/Bytes.h"

namespace sample {

/// A variable as an operand: the symbol itself, to store into or to use as a text.
struct Variable {
    std::string name;
};

/// The number that a variable holds, as an operand.
struct ValueOf {
    std::string name;
};

/// Whether a script waits for the end of what it starts.
enum class Then { GoOn, Wait };

/// Assembles the image of an 'SCR ' resource. Symbols are declared by using them.
///
///     ScriptAssembler()
///         .Set("laps", 3)
///         .Label("lap")
///         .ShowAnim("horse", 1, Then::Wait)
///         .Emit(QxOpcode::Subtract, {ValueOf{"laps"}, 1})
///         .Emit(QxOpcode::Assign, {Variable{"laps"}})
///         .JumpUnlessZero("lap")
///         .GoToNode("yard");
///
/// What a script cannot hold (a text of more than 31 characters, a label that is missing, given twice or beyond the
/// reach of a jump) throws std::invalid_argument.
class ScriptAssembler {
public:
    /// A number, a string literal or a variable.
    struct Operand {
        Operand(double number) : value(static_cast<float>(number)) {}
        Operand(int number) : value(static_cast<float>(number)) {}
        Operand(const char* literal) : value(std::string(literal)) {}
        Operand(std::string literal) : value(std::move(literal)) {}
        Operand(Variable variable) : value(std::move(variable)) {}
        Operand(ValueOf variable) : value(std::move(variable)) {}

        std::variant<float, std::string, Variable, ValueOf> value;
    };

    ScriptAssembler& Push(const Operand& operand);

    /// Pushes the operands, which follow any that are on the stack already, and adds the opcode.
    ScriptAssembler& Emit(QxOpcode opcode, std::initializer_list<Operand> operands = {});

    /// Adds a word to the code as it is.
    ScriptAssembler& Word(int word);

    ScriptAssembler& Label(std::string_view label);
    ScriptAssembler& Jump(std::string_view label);

    /// These take their condition off the stack.
    ScriptAssembler& JumpIfZero(std::string_view label);
    ScriptAssembler& JumpUnlessZero(std::string_view label);

    /// Whole statements, which leave the stack as they found it.
    /// @{
    ScriptAssembler& Set(std::string variable, const Operand& number);
    ScriptAssembler& ShowAnim(const Operand& anim, const Operand& sequence = 0, Then then = Then::GoOn);
    ScriptAssembler& ShowAnimAt(const Operand& anim, const Operand& sequence, const Operand& x, const Operand& y,
                                Then then = Then::GoOn);
    ScriptAssembler& WaitForAnim(const Operand& anim, const Operand& sequence);
    ScriptAssembler& HideAnim(const Operand& anim);
    ScriptAssembler& PlaySound(const Operand& sound, Then then = Then::GoOn, int channel = -1, int volume = -1);
    ScriptAssembler& StartScript(const Operand& script, Then then = Then::GoOn);
    ScriptAssembler& SendCommand(const Operand& text);
    ScriptAssembler& SendNumber(const Operand& number);
    ScriptAssembler& Wait(const Operand& milliseconds);
    ScriptAssembler& GoToNode(const Operand& scene);
    /// @}

    Bytes Assemble() const;

private:
    struct Symbol {
        QxScriptSymbol::Kind kind;
        std::string name;
    };

    /// A word of the code that is to hold the address of a label.
    struct LabelUse {
        size_t position;
        std::string label;
    };

    ScriptAssembler& PushAddress(std::string_view label);
    int Declare(QxScriptSymbol::Kind kind, const std::string& name);

    std::vector<uint16_t> code_;
    std::vector<Symbol> symbols_;
    std::map<std::string, size_t> labels_;
    std::vector<LabelUse> labelUses_;
};

}  // namespace sample
