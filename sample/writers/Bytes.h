#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class LumoMemoryStream;

namespace sample {

using Bytes = std::vector<uint8_t>;

/// Makes or replaces the file, and the folders above it. Throws when it cannot.
void SaveFile(std::string_view path, std::span<const uint8_t> bytes);

/// A copy of all that the stream holds.
Bytes BytesOf(const LumoMemoryStream& stream);

}  // namespace sample
