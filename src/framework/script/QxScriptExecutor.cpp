/*
 * Interprets the code of a script on a stack of operands until a native yields, the code runs out
 * or an error ends the script. Execute fetches one opcode after another, and Perform picks the
 * effect of each, mostly a lambda whose parameter types tell Apply what to pop and whose result it
 * pushes. On the stack, numbers are floats, while symbols are words that index the symbol table.
 * An error clears valid_, after which Apply calls no effect and the loop in Execute ends.
 * Position, stack and symbols survive a yield, so the next Execute goes on where the last one
 * stopped.
 */
#include "framework/script/QxScriptExecutor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "engine/core/LumoLog.h"
#include "platform/system/Ascii.h"
#include "platform/system/LittleEndian.h"

namespace {

// Besides `float`, the forms in which an opcode can take an operand. An `int` or a `bool` is a truncated number.
using Word = int16_t;
using Symbol = QxScriptSymbol*;
using Text = QxScriptText;  // A copy, because what a native sets off may change the variable.

constexpr int kRandomRange = 32768;

/// Toward zero. What no `int` can hold stops at the limit, and what is not a number gives 0.
int Truncate(float number) {
    // The limits are applied as double because a float cannot hold INT32_MAX and would round it up
    // to a value that overflows the cast. So 3e9 gives 2147483647 and -2.7 gives -2. NaN is sorted
    // out first, since clamp would let it through.
    return std::isnan(number) ? 0 : static_cast<int>(std::clamp<double>(number, INT32_MIN, INT32_MAX));
}

// The standard library fixes only the sign of compare, so the clamp makes the result exactly -1, 0
// or 1 for scripts.
int Compare(std::string_view a, std::string_view b) { return std::clamp(a.compare(b), -1, 1); }

/// The difference of the first characters that differ in more than their case.
int CompareIgnoringCase(const Text& a, const Text& b) {
    for (size_t i = 0;; ++i) {
        const auto left = static_cast<uint8_t>(platform::ToLower(a.GetCString()[i]));
        const auto right = static_cast<uint8_t>(platform::ToLower(b.GetCString()[i]));
        // The terminating zero takes part in the comparison, so the loop cannot run past the
        // shorter text: "ab" against "abc" gives 0 - 99 = -99. As unsigned bytes, characters above
        // 127 sort after ASCII.
        if (left != right || left == 0) return left - right;
    }
}

// Returns what it stored, so that an assignment leaves its value on the stack for an enclosing
// expression. The text form below leaves the symbol instead.
float Store(Symbol variable, float number) {
    variable->SetNumber(number);
    return number;
}

Symbol Store(Symbol variable, const Text& text) {
    variable->SetText(text);
    return variable;
}

}  // namespace

QxScriptExecutor::QxScriptExecutor(QxScriptNatives& natives, std::span<const uint8_t> image) : natives_(natives) {
    if (std::optional<QxScriptImage> parsed = QxScriptImage::Parse(image)) {
        image_ = std::move(*parsed);
        valid_ = true;
    }
}

QxScriptSymbol* QxScriptExecutor::FindSymbol(std::string_view name) {
    for (QxScriptSymbol& symbol : image_.symbols)
        if (name == symbol.GetName()) return &symbol;
    return nullptr;
}

bool QxScriptExecutor::SetStringVariable(std::string_view name, std::string_view text) {
    QxScriptSymbol* symbol = FindSymbol(name);
    if (symbol) symbol->SetText(Text(text));
    return symbol != nullptr;
}

bool QxScriptExecutor::SetNumberVariable(std::string_view name, float number) {
    QxScriptSymbol* symbol = FindSymbol(name);
    if (symbol) symbol->SetNumber(number);
    return symbol != nullptr;
}

void QxScriptExecutor::Abort(const char* reason) {
    // Only the first error is logged, because by the second valid_ is already false.
    if (valid_) LumoLog("Script executor error: %s\n", reason);
    valid_ = false;
}

void QxScriptExecutor::JumpTo(int16_t address) {
    // Addresses count from the start of the chunk, so a small one would land in the header. One
    // beyond the end is let through: the loop in Execute then stops, and the script ends as if its
    // code had run out.
    if (address < static_cast<int>(QxScriptImage::kCodeStart)) return Abort("jump to before the code");
    counter_ = static_cast<size_t>(address);
}

QxScriptSymbol* QxScriptExecutor::GetSymbol(int16_t index) {
    if (index >= 0 && index < std::ssize(image_.symbols)) return &image_.symbols[index];
    Abort("symbol index out of range");
    return nullptr;
}

template <class Value>
Value QxScriptExecutor::Fetch() {
    // The unsigned subtraction needs counter_ to be no larger than the code. Execute checks that
    // before each opcode, and Fetch itself moves at most to the end. When too little is left,
    // counter_ stays put and the caller gets a zero value with valid_ cleared.
    if (image_.code.size() - counter_ < sizeof(Value)) {
        Abort("the code ends in the middle of an operation");
        return {};
    }
    const auto value = platform::LoadLittleEndian<Value>(image_.code, counter_);
    counter_ += sizeof(Value);
    return value;
}

// The parameter type decides how the operand is read. A text is popped as a symbol index and
// copied out of that symbol. An int or bool is popped as a float and truncated first, so 0.5 is
// false and -1 is true.
template <class Operand>
Operand QxScriptExecutor::Pop() {
    if constexpr (std::is_same_v<Operand, float>) {
        return stack_.PopFloat();
    } else if constexpr (std::is_same_v<Operand, Word>) {
        return stack_.PopWord();
    } else if constexpr (std::is_same_v<Operand, Symbol>) {
        return GetSymbol(stack_.PopWord());
    } else if constexpr (std::is_same_v<Operand, Text>) {
        const QxScriptSymbol* symbol = Pop<Symbol>();
        return symbol ? symbol->GetText() : Text();
    } else {
        return static_cast<Operand>(Truncate(stack_.PopFloat()));
    }
}

template <class Value>
void QxScriptExecutor::Push(Value value) {
    // Keeps the zero value of a failed Fetch off the stack.
    if (!valid_) return;
    if constexpr (std::is_same_v<Value, Word>)
        stack_.PushWord(value);
    else if constexpr (std::is_same_v<Value, Symbol>)
        stack_.PushWord(static_cast<Word>(value - image_.symbols.data()));
    else
        stack_.PushFloat(static_cast<float>(value));
}

template <class First, class... Rest>
std::tuple<First, Rest...> QxScriptExecutor::PopOperands() {
    // The first operand lies at the bottom.
    std::tuple<Rest...> rest;
    // The rest is popped before the first, since the operand pushed last lies on top. With 5 and
    // then 3 pushed, Subtract gets b = 3 and then a = 5, and pushes 2.
    if constexpr (sizeof...(Rest) > 0) rest = PopOperands<Rest...>();
    return std::tuple_cat(std::tuple<First>(Pop<First>()), rest);
}

template <class Effect, class Result, class... Operands>
void QxScriptExecutor::Apply(const Effect& effect, Result (Effect::* /*signature*/)(Operands...) const) {
    const std::tuple<Operands...> operands = PopOperands<Operands...>();
    // A bad symbol index has ended the script by now, so no effect is ever called with a null
    // Symbol.
    if (!valid_) return;
    if constexpr (std::is_void_v<Result>)
        std::apply(effect, operands);
    else
        Push(std::apply(effect, operands));
}

template <class Effect>
void QxScriptExecutor::Apply(const Effect& effect) {
    // Taking the address of the call operator reveals the parameter types. It works only if an
    // effect has a single, const, non-template operator, so generic or mutable lambdas cannot be
    // used here.
    Apply(effect, &Effect::operator());
}

void QxScriptExecutor::Execute() {
    yield_ = false;
    for (int work = 0; valid_ && !yield_ && counter_ < image_.code.size();) {
        // Work is counted afresh in each slice. At the default limit that allows about ten million
        // plain opcodes or ten thousand native calls.
        if (work > QxScriptMaxSliceWork) return Abort("the script runs on and on without waiting");
        const auto opcode = Fetch<QxOpcode>();
        if (valid_) Perform(opcode);
        // The cost depends on the order of the enum: opcodes from ShowAnim upwards are charged as
        // calls. A ShowAnim that causes two stack faults costs 1000 + 2 * 1000 = 3000.
        work += (opcode >= QxOpcode::ShowAnim ? kWorkOfCall : 1) + stack_.TakeFaultCount() * kWorkOfCall;
    }
    // Also applies when the last opcode has just yielded. QxScript::Step therefore checks for a
    // pending wait before it takes the script as finished.
    if (counter_ >= image_.code.size()) valid_ = false;
}

void QxScriptExecutor::Perform(QxOpcode opcode) {
    using enum QxOpcode;
    QxScriptNatives& call = natives_;
    // clang-format off
    switch (opcode) {
        // Operands that follow the opcode in the code are read with Fetch, while those of the
        // other opcodes come from the stack.
        case PushNumber:     return Push(Fetch<float>());
        case PushSymbol:
        case PushAddress:    return Push(Fetch<Word>());
        case PushVariable:   if (const QxScriptSymbol* s = GetSymbol(Fetch<Word>())) Push(s->GetNumber()); return;
        case DiscardNumber:  return Apply([](float) {});
        case DiscardWord:    return Apply([](Word) {});
        case Jump:           return Apply([&](Word to) { JumpTo(to); });
        // NaN compares unequal to 0, so it is tested separately and counts as false, too.
        case JumpIfZero:     return Apply([&](float a, Word to) { if (a == 0 || std::isnan(a)) JumpTo(to); });

        case Assign:         return Apply([](float a, Symbol to) { return Store(to, a); });
        case Add:            return Apply([](float a, float b) { return a + b; });
        case Subtract:       return Apply([](float a, float b) { return a - b; });
        case Multiply:       return Apply([](float a, float b) { return a * b; });
        // A zero divisor does not end the script. The result is an infinity or NaN, which Truncate
        // and JumpIfZero can deal with.
        case Divide:         return Apply([](float a, float b) { return a / b; });
        // A zero divisor gives 0. The 64-bit dividend avoids the overflow of INT32_MIN % -1, which
        // an int could not survive.
        case Remainder:      return Apply([](int a, int b) { return b == 0 ? 0 : int64_t{a} % b; });
        case Negate:         return Apply([](float a) { return -a; });
        case Power:          return Apply([](float a, float b) { return std::pow(a, b); });
        // Gives 1 to n, so 6 yields 1 to 6, and gives 0 for n below 1. However large n is, the
        // result does not exceed 32768.
        case Random:         return Apply([](int n) { return n < 1 ? 0 : std::rand() % kRandomRange % n + 1; });
        case Sine:           return Apply([](float a) { return std::sin(a); });
        case Cosine:         return Apply([](float a) { return std::cos(a); });
        case SquareRoot:     return Apply([](float a) { return std::sqrt(a); });
        // Comparisons and logic push their bool as 1 or 0, which JumpIfZero can test directly.
        case Equal:          return Apply([](float a, float b) { return a == b; });
        case NotEqual:       return Apply([](float a, float b) { return a != b; });
        case Or:             return Apply([](float a, float b) { return a != 0 || b != 0; });
        case And:            return Apply([](float a, float b) { return a != 0 && b != 0; });
        case Not:            return Apply([](float a) { return a == 0; });
        case Greater:        return Apply([](float a, float b) { return a > b; });
        case GreaterOrEqual: return Apply([](float a, float b) { return a >= b; });
        case Less:           return Apply([](float a, float b) { return a < b; });
        case LessOrEqual:    return Apply([](float a, float b) { return a <= b; });

        case CopyText:       return Apply([](Text a, Symbol to) { return Store(to, a); });
        // a is a copy, so the target may be the same variable as either source.
        case JoinText:       return Apply([](Text a, Text b, Symbol to) { return Store(to, a.Append(b)); });
        case NumberToText:   return Apply([](float a, Symbol to) { return Store(to, Text::FromNumber(a)); });
        case CompareText:    return Apply([](Text a, Text b) { return Compare(a, b); });
        case CompareNoCase:  return Apply([](Text a, Text b) { return CompareIgnoringCase(a, b); });

        // wait is pushed first and so lies deepest, although the native takes it last.
        case ShowAnim:       return Apply([&](bool wait, Text anim, int n) { call.ShowAnim(anim, n, wait); });
        case ShowAnimAt:     return Apply([&](bool wait, Text anim, int n, int x, int y) {
                                 call.ShowAnimAt(anim, n, wait, x, y); });
        // The last two operands are not used, but have to be popped to keep the stack level for
        // the next opcode.
        case WaitForAnim:    return Apply([&](Text anim, int n, float, Word) { call.WaitForAnim(anim, n); });
        case HideAnim:       return Apply([&](Text anim) { call.HideAnim(anim); });
        case ReleaseAnim:    return Apply([&](Text anim) { call.ReleaseAnim(anim); });
        case CopyAnim:       return Apply([&](Text anim, Text copy, int x, int y, int z) {
                                 call.CopyAnim(anim, copy, x, y, z); });
        case MoveAnim:       return Apply([&](Text anim, float x, float y, float z) { call.MoveAnim(anim, x, y, z); });
        case PositionAnim:   return Apply([&](Text anim, float x, float y, float z) {
                                 call.PositionAnim(anim, x, y, z); });

        case PlaySound:      return Apply([&](bool wait, Text sound, int channel, int volume, bool queue, bool preempt) {
                                 call.PlaySound(sound, wait, channel, volume, queue, preempt); });
        case WaitForSound:   return Apply([&](Text sound) { call.WaitForSound(sound); });
        case StopSound:      return Apply([&](Text sound) { call.StopSound(sound); });
        case StopChannel:    return Apply([&](int channel) { call.StopChannel(channel); });
        // Without operands or a result there is nothing for Apply to do, so the native is called
        // directly.
        case StopAllSounds:  return call.StopAllSounds();

        case StartScript:    return Apply([&](bool wait, Text script) { call.StartScript(script, wait); });
        case WaitForScript:  return Apply([&](Text script) { call.WaitForScript(script); });
        case StopScript:     return Apply([&](Text script) { call.StopScript(script); });
        case StopAllScripts: return call.StopAllScripts();
        case SetSceneBound:  return Apply([&](bool bound) { call.SetSceneBound(bound); });
        case SendCommand:    return Apply([&](Text command) { call.SendCommand(command); });
        case SendNumber:     return Apply([&](int number) { call.SendNumber(number); });
        case Wait:           return Apply([&](int milliseconds) { call.Wait(milliseconds); });
        case GoToNode:       return Apply([&](Text scene) { call.GoToNode(scene); });
        case PauseScene:     return Apply([&](bool pause) { call.PauseScene(pause); });
    }
    // clang-format on

    if (const std::optional<int> operands = QxIdleOperandCount(opcode)) {
        // An opcode that has no effect here still takes its operands off, or later opcodes would
        // pop them as their own.
        for (int i = 0; i < *operands; ++i) stack_.PopWord();
    } else {
        // How many operands an unknown opcode takes cannot be told, so the script cannot go on
        // from here.
        LumoLog("Bad error: unknown opcode %ld.\n", static_cast<long>(opcode));
        valid_ = false;
    }
}
