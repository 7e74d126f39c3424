#pragma once

#include <string>
#include <string_view>

namespace platform {

/// The engine's texts are Latin-1; the host's libraries take UTF-8.
inline std::string Latin1ToUtf8(std::string_view text) {
    std::string result;
    for (const unsigned char character : text) {
        if (character >= 0x80) result += static_cast<char>(0xC0 | character >> 6);
        result += static_cast<char>(character >= 0x80 ? character & 0xBF : character);
    }
    return result;
}

}  // namespace platform
