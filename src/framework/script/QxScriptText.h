#pragma once

#include <array>
#include <cstddef>
#include <string_view>

/// A text of a script: at most 31 characters, held in place so that a running script never allocates. Whatever does
/// not fit, or follows a NUL, is cut off.
class QxScriptText {
public:
    static constexpr size_t kMaxLength = 31;

    QxScriptText() = default;
    explicit QxScriptText(std::string_view text) { Append(text); }

    /// A number in fixed-point form, with up to six decimals and no trailing zeros: "2.5", "3".
    static QxScriptText FromNumber(float number);

    QxScriptText& Append(std::string_view text);

    const char* GetCString() const { return characters_.data(); }
    operator std::string_view() const { return characters_.data(); }

private:
    std::array<char, kMaxLength + 1> characters_{};
};
