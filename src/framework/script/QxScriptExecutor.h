#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>

#include "framework/script/QxOpcode.h"
#include "framework/script/QxScriptImage.h"
#include "framework/script/QxScriptNatives.h"
#include "framework/script/QxScriptStack.h"

/// Nothing else runs while a script does, so one that does this much work without waiting is taken to be stuck.
inline int QxScriptMaxSliceWork = 10'000'000;

/// Interprets one compiled script in place, a slice at a time. It never throws or allocates on its own account: code
/// that makes no sense, or that loops without ever waiting, ends the script with a line in the log.
class QxScriptExecutor {
public:
    /// An opcode is one unit of work. A native or a stack fault counts for many, since each may write to the log.
    static constexpr int kWorkOfCall = 1000;

    /// `image` is the whole 'SCR ' chunk and must outlive the executor, which is not valid if it refuses it.
    QxScriptExecutor(QxScriptNatives& natives, std::span<const uint8_t> image);

    /// Whether the script was accepted and its code has not run out.
    bool IsValid() const { return valid_; }

    /// Runs until a native yields or the code ends. The stack keeps its contents for the next slice.
    void Execute();

    /// Ends the current slice after the opcode that is being carried out.
    void Yield() { yield_ = true; }

    /// The first symbol of exactly that name, or null.
    QxScriptSymbol* FindSymbol(std::string_view name);

    /// Each gives false when the script has no symbol of that name.
    bool SetStringVariable(std::string_view name, std::string_view text);
    bool SetNumberVariable(std::string_view name, float number);

private:
    void Perform(QxOpcode opcode);
    void JumpTo(int16_t address);
    void Abort(const char* reason);

    /// The parameters of `effect` are its opcode's operands in the order in which they were pushed. Pops them, calls
    /// it, and pushes what it returns.
    template <class Effect>
    void Apply(const Effect& effect);
    template <class Effect, class Result, class... Operands>
    void Apply(const Effect& effect, Result (Effect::*signature)(Operands...) const);
    template <class First, class... Rest>
    std::tuple<First, Rest...> PopOperands();
    template <class Operand>
    Operand Pop();
    template <class Value>
    void Push(Value value);

    /// Takes the next value from the code.
    template <class Value>
    Value Fetch();

    /// Null, with the script ended, when there is no such symbol.
    QxScriptSymbol* GetSymbol(int16_t index);

    QxScriptNatives& natives_;
    QxScriptImage image_;
    QxScriptStack stack_;
    size_t counter_ = QxScriptImage::kCodeStart;
    bool valid_ = false;
    bool yield_ = false;
};
