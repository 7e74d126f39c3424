#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// Names of files, resources and scenes ignore the case of ASCII letters, whatever the locale.
namespace platform {

constexpr char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string ToLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = ToLower(c);
    return lower;
}

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return ToLower(x) == ToLower(y); });
}

/// The order for maps whose keys are such names.
struct LessIgnoringCase {
    using is_transparent = void;

    constexpr bool operator()(std::string_view a, std::string_view b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(ToLower(x)) < static_cast<unsigned char>(ToLower(y));
        });
    }
};

}  // namespace platform
