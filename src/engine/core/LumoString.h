#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

/// The engine's text: bytes of any length, always terminated. A source may be the string itself.
class LumoString {
public:
    LumoString() = default;
    /// A null pointer is the empty text.
    LumoString(const char* text) : text_(text ? text : "") {}
    LumoString(std::string_view text) : text_(text) {}
    LumoString(std::string text) : text_(std::move(text)) {}

    /// Makes room for `bytes`, the terminator included. The text stays and the room never shrinks.
    void Reserve(size_t bytes) {
        if (bytes > text_.capacity() + 1) text_.reserve(bytes - 1);
    }

    LumoString& Assign(std::string_view text) {
        text_.assign(text);
        return *this;
    }
    LumoString& Append(std::string_view text) {
        text_.append(text);
        return *this;
    }
    LumoString& AppendChar(char c) { return Append({&c, 1}); }
    LumoString& AppendNumber(int32_t number) { return Append(std::to_string(number)); }
    LumoString& SetNumber(int32_t number) { return Assign(std::to_string(number)); }

    const char* c_str() const { return text_.c_str(); }
    size_t size() const { return text_.size(); }
    bool empty() const { return text_.empty(); }
    const std::string& str() const { return text_; }
    operator std::string_view() const { return text_; }

    bool operator==(std::string_view other) const { return text_ == other; }
    bool operator==(const char* other) const { return text_ == other; }
    bool operator==(const LumoString&) const = default;

private:
    std::string text_;
};

/// Moves bytes between areas that may overlap. The source comes first.
inline void LumoMoveBytes(const void* source, void* destination, size_t count) {
    if (count != 0) std::memmove(destination, source, count);
}
