#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<uint8_t>;

/// Bytes written out in hexadecimal, with letters between single quotes: "'0MFS' 00000008".
Bytes Hex(std::string_view text);

/// A file that is missing reads as empty.
Bytes ReadFile(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);

/// Makes the folders on the way.
void WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);
void WriteText(const std::filesystem::path& path, std::string_view text);

/// What the test has logged so far.
inline std::string ReadLog() { return ReadText("log.txt"); }
