#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// The most bytes of a path or value that a message shows. A message keeps its lines readable, and a line of the log
/// has room for one of them.
inline constexpr size_t kLongestShownText = 160;

/// Whether a byte of UTF-8 goes on with a character that a byte before it began.
constexpr bool ContinuesACharacter(char byte) {
    constexpr unsigned char kTopBits = 0xC0, kContinuationBits = 0x80;
    return (static_cast<unsigned char>(byte) & kTopBits) == kContinuationBits;
}

/// A path or value as a message shows it: whole when it is short enough, else its beginning and the length that it
/// had, as in "/home/a/aaa... (10485760 bytes, cut)". No character of UTF-8 is cut in two.
inline std::string ShownText(std::string_view text) {
    if (text.size() <= kLongestShownText) return std::string(text);
    size_t kept = kLongestShownText;
    while (kept > 0 && ContinuesACharacter(text[kept])) --kept;
    return std::string(text.substr(0, kept)) + "... (" + std::to_string(text.size()) + " bytes, cut)";
}

}  // namespace platform
