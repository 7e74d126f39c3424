#pragma once

#include <cstdint>

#include "framework/script/QxScriptText.h"

/// A variable or string literal of a script. A variable takes the kind of whatever was last stored in it.
class QxScriptSymbol {
public:
    /// The values are those of the stored symbol table.
    enum class Kind : int32_t { Number = 0, Literal = 1, String = 2 };

    QxScriptSymbol() = default;
    QxScriptSymbol(Kind kind, const QxScriptText& name) : kind_(kind), name_(name) {}

    const QxScriptText& GetName() const { return name_; }

    /// 0 unless the symbol is a number.
    float GetNumber() const { return number_; }

    /// A literal's text is its name, and a number has none.
    const QxScriptText& GetText() const { return kind_ == Kind::Literal ? name_ : text_; }

    void SetNumber(float number) { Set(Kind::Number, number, {}); }
    void SetText(const QxScriptText& text) { Set(Kind::String, 0, text); }

private:
    void Set(Kind kind, float number, const QxScriptText& text) {
        kind_ = kind;
        number_ = number;
        text_ = text;
    }

    Kind kind_ = Kind::Number;
    QxScriptText name_;
    float number_ = 0;
    QxScriptText text_;
};
