/*
 * Reads and writes whole files in binary mode and turns hexadecimal text into bytes; the byte
 * versions pass through the text versions.
 */
#include "support/Files.h"

#include <fstream>
#include <sstream>

Bytes Hex(std::string_view text) {
    Bytes bytes;
    bool letters = false;
    // A pair of digits is passed by `i++` and the loop's own step, so "'AB' 0010" gives 41 42 00
    // 10. A space may not split a pair.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\'')
            letters = !letters;
        else if (letters)
            bytes.push_back(text[i]);
        else if (text[i] != ' ' && text[i] != '\n')
            bytes.push_back(std::stoi(std::string(text.substr(i++, 2)), nullptr, 16));
    }
    return bytes;
}

Bytes ReadFile(const std::filesystem::path& path) {
    const std::string text = ReadText(path);
    return {text.begin(), text.end()};
}

std::string ReadText(const std::filesystem::path& path) {
    std::ostringstream text;
    // For a missing file nothing is inserted, which leaves the text empty.
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    WriteText(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

void WriteText(const std::filesystem::path& path, std::string_view text) {
    // A bare file name has no parent, and there is no folder to make.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}
