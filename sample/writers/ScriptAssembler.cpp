/*
 * Collects a script as 16-bit words, a symbol table and labels, and turns them into an image in
 * `Assemble`. The statement methods come down to `Emit`, which pushes operands in order and then
 * adds the opcode, while `Push` declares the symbols it meets. Jumps leave a zero word and note
 * its position, so a label may come before or after its uses. `Assemble` patches a copy of the
 * code, so more can be added afterwards and the whole assembled again.
 */
#include "sample/writers/ScriptAssembler.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "framework/script/QxScriptImage.h"
#include "sample/writers/BitWriter.h"

namespace sample {
namespace {

using Kind = QxScriptSymbol::Kind;

int Flag(Then then) { return then == Then::Wait ? 1 : 0; }

// Positions count words but addresses count bytes: position 5 lies at `kCodeStart` + 10.
size_t AddressOf(size_t position) { return QxScriptImage::kCodeStart + position * sizeof(uint16_t); }

}  // namespace

// Gives the index that the code uses to refer to the symbol, so existing entries must never move.
// The first use of a variable fixes its kind: once `ValueOf{"laps"}` has made it a Number,
// `Variable{"laps"}` finds that same entry and its String is ignored.
int ScriptAssembler::Declare(Kind kind, const std::string& name) {
    // A variable keeps its symbol whatever is stored in it, but a literal of the same spelling has its own.
    const auto found = std::ranges::find_if(symbols_, [&](const Symbol& symbol) {
        return symbol.name == name && (symbol.kind == Kind::Literal) == (kind == Kind::Literal);
    });
    // If nothing was found, this is already the index that the new symbol gets from `push_back`.
    const auto index = static_cast<int>(found - symbols_.begin());
    if (name.size() > QxScriptText::kMaxLength) throw std::invalid_argument("too long for a script: " + name);
    if (found == symbols_.end()) symbols_.push_back({kind, name});
    return index;
}

// Only the low 16 bits are kept, so -1 becomes 0xFFFF. `Push` relies on this to split a number
// into halves.
ScriptAssembler& ScriptAssembler::Word(int word) {
    code_.push_back(static_cast<uint16_t>(word));
    return *this;
}

ScriptAssembler& ScriptAssembler::Push(const Operand& operand) {
    if (const auto* literal = std::get_if<std::string>(&operand.value))
        return Emit(QxOpcode::PushSymbol).Word(Declare(Kind::Literal, *literal));
    if (const auto* variable = std::get_if<Variable>(&operand.value))
        return Emit(QxOpcode::PushSymbol).Word(Declare(Kind::String, variable->name));
    if (const auto* variable = std::get_if<ValueOf>(&operand.value))
        return Emit(QxOpcode::PushVariable).Word(Declare(Kind::Number, variable->name));
    // A number travels as the bits of its float, low word first: 1.0 is 0x3F800000 and becomes
    // 0x0000, 0x3F80.
    const auto bits = std::bit_cast<int32_t>(std::get<float>(operand.value));
    return Emit(QxOpcode::PushNumber).Word(bits).Word(bits >> 16);
}

// The last operand ends up on top of the stack. `Push` calls back here without operands, which
// ends the recursion.
ScriptAssembler& ScriptAssembler::Emit(QxOpcode opcode, std::initializer_list<Operand> operands) {
    for (const Operand& operand : operands) Push(operand);
    return Word(static_cast<int>(opcode));
}

// Marks the position of the next word to be added, which at the end of a script is just past the
// last one.
ScriptAssembler& ScriptAssembler::Label(std::string_view label) {
    if (!labels_.emplace(label, code_.size()).second)
        throw std::invalid_argument("label given twice: " + std::string(label));
    return *this;
}

ScriptAssembler& ScriptAssembler::PushAddress(std::string_view label) {
    Emit(QxOpcode::PushAddress);
    // Noted after the opcode has gone in, so the position is that of the zero word added next.
    labelUses_.push_back({code_.size(), std::string(label)});
    return Word(0);
}

ScriptAssembler& ScriptAssembler::Jump(std::string_view label) { return PushAddress(label).Emit(QxOpcode::Jump); }

ScriptAssembler& ScriptAssembler::JumpIfZero(std::string_view label) {
    return PushAddress(label).Emit(QxOpcode::JumpIfZero);
}

ScriptAssembler& ScriptAssembler::JumpUnlessZero(std::string_view label) {
    // `Not` has to come before the address is pushed, or it would act on the address instead of
    // the condition.
    return Emit(QxOpcode::Not).JumpIfZero(label);
}

ScriptAssembler& ScriptAssembler::Set(std::string variable, const Operand& number) {
    // Declared first as a Number, since pushing the `Variable` below would otherwise make a new
    // name a String. The name is also moved away there.
    Declare(Kind::Number, variable);
    // `Assign` leaves the number on the stack, where an expression could go on using it; a whole
    // statement has to drop it.
    return Emit(QxOpcode::Assign, {number, Variable{std::move(variable)}}).Emit(QxOpcode::DiscardNumber);
}

ScriptAssembler& ScriptAssembler::ShowAnim(const Operand& anim, const Operand& sequence, Then then) {
    return Emit(QxOpcode::ShowAnim, {Flag(then), anim, sequence});
}

ScriptAssembler& ScriptAssembler::ShowAnimAt(const Operand& anim, const Operand& sequence, const Operand& x,
                                             const Operand& y, Then then) {
    return Emit(QxOpcode::ShowAnimAt, {Flag(then), anim, sequence, x, y});
}

ScriptAssembler& ScriptAssembler::WaitForAnim(const Operand& anim, const Operand& sequence) {
    // Stands where a symbol's index would, as 0xFFFF. It is written by hand because `Push` would
    // declare a symbol.
    constexpr int kNoSymbol = -1;
    return Push(anim).Push(sequence).Push(0).Emit(QxOpcode::PushSymbol).Word(kNoSymbol).Emit(QxOpcode::WaitForAnim);
}

ScriptAssembler& ScriptAssembler::HideAnim(const Operand& anim) { return Emit(QxOpcode::HideAnim, {anim}); }

ScriptAssembler& ScriptAssembler::PlaySound(const Operand& sound, Then then, int channel, int volume) {
    return Emit(QxOpcode::PlaySound, {Flag(then), sound, channel, volume, /*queue*/ 0, /*preempt*/ 0});
}

ScriptAssembler& ScriptAssembler::StartScript(const Operand& script, Then then) {
    return Emit(QxOpcode::StartScript, {Flag(then), script});
}

ScriptAssembler& ScriptAssembler::SendCommand(const Operand& text) { return Emit(QxOpcode::SendCommand, {text}); }

ScriptAssembler& ScriptAssembler::SendNumber(const Operand& number) { return Emit(QxOpcode::SendNumber, {number}); }

ScriptAssembler& ScriptAssembler::Wait(const Operand& milliseconds) { return Emit(QxOpcode::Wait, {milliseconds}); }

ScriptAssembler& ScriptAssembler::GoToNode(const Operand& scene) { return Emit(QxOpcode::GoToNode, {scene}); }

Bytes ScriptAssembler::Assemble() const {
    std::vector<uint16_t> code = code_;
    for (const LabelUse& use : labelUses_) {
        const auto label = labels_.find(use.label);
        if (label == labels_.end()) throw std::invalid_argument("no such label: " + use.label);
        // An address has to fit a positive signed 16-bit word, at most 32767. Only labels that are
        // used are checked.
        if (AddressOf(label->second) > INT16_MAX) throw std::invalid_argument("label out of reach: " + use.label);
        code[use.position] = AddressOf(label->second);
    }

    BitWriter image;
    image.Write(QxScriptImage::kVersion, 32);
    // The address where the code ends, not a count of words: ten words give `kCodeStart` + 20.
    image.Write(AddressOf(code.size()), 32);
    for (const uint16_t word : code) image.Write(word, 16);
    image.Write(symbols_.size(), 32);
    for (size_t index = 0; index < symbols_.size(); ++index) {
        const Symbol& symbol = symbols_[index];
        // The same index that follows `PushSymbol` and `PushVariable` in the code.
        image.Write(index, 32);
        image.Write(static_cast<uint32_t>(symbol.kind), 32);
        image.Write(symbol.name.size(), 32);
        image.WriteText(symbol.name);
    }
    return image.Bytes();
}

}  // namespace sample
