/*
 * Fills the fixed buffer of a text, whose last byte is never written and so always ends it.
 */
#include "framework/script/QxScriptText.h"

#include <charconv>

QxScriptText QxScriptText::FromNumber(float number) {
    constexpr int kDecimals = 6;
    std::array<char, 64> digits{};  // The largest float has 39 digits before the point.
    const char* end = std::to_chars(digits.begin(), digits.end(), number, std::chars_format::fixed, kDecimals).ptr;
    // 2.5 arrives as 2.500000 and loses five zeros. 10 arrives as 10.000000, where the point stops
    // the loop before the zero of the 10 and is then dropped itself.
    std::string_view text(digits.data(), end);
    while (text.ends_with('0')) text.remove_suffix(1);
    if (text.ends_with('.')) text.remove_suffix(1);
    return QxScriptText(text);
}

QxScriptText& QxScriptText::Append(std::string_view text) {
    const size_t length = std::string_view(*this).size();
    text.substr(0, text.find('\0')).copy(characters_.data() + length, kMaxLength - length);
    return *this;
}
