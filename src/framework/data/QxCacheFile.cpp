/*
 * Decodes the fixed-width text fields of a cache file. ReadField takes each field off the stream
 * whole, so the next one starts in the right place whatever part of it was used.
 */
#include "framework/data/QxCacheFile.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/LumoError.h"
#include "engine/stream/LumoStream.h"

namespace {

/// The first `usedSize` characters of a field, or those before a NUL.
std::string ReadField(LumoStream& stream, size_t fieldSize, size_t usedSize) {
    const std::vector<uint8_t> field = stream.ReadBytes(fieldSize);
    const auto used = std::span(field).first(usedSize);
    return {used.begin(), std::ranges::find(used, 0)};
}

uint32_t ReadLength(LumoStream& stream) {
    const std::string digits = ReadField(stream, QxCacheFile::kLengthFieldSize, QxCacheFile::kLengthDigits);
    // Nine digits reach at most 999999999, which fits a 32-bit long. A field without digits gives
    // 0.
    const long length = std::strtol(digits.c_str(), nullptr, 10);
    if (length < 0) throw LumoError(LumoErrorCode::BadFormat);
    return static_cast<uint32_t>(length);
}

}  // namespace

std::vector<uint8_t> QxCacheFile::ReadEmbeddedFile(LumoStream& stream) { return stream.ReadBytes(ReadLength(stream)); }

QxCacheFile::Record QxCacheFile::ReadRecord(LumoStream& stream) {
    // The signature is not counted in the stored length: 1000 bytes of movie data give 1006, and
    // the record ends that far past its name.
    const uint32_t rest = kSignatureFieldSize + ReadLength(stream);
    std::string name = ReadField(stream, kNameFieldSize, kLongestName);
    while (name.size() > 1 && name.back() == ' ') name.pop_back();
    stream.Require(rest);
    return {std::move(name), stream.GetPosition() + rest};
}

bool QxCacheFile::ReadIsOldFormat(LumoStream& stream) {
    const std::string signature = ReadField(stream, kSignatureFieldSize, kNewFormatSignature.size());
    if (signature != kNewFormatSignature && signature != kOldFormatSignature) throw LumoError(LumoErrorCode::BadFormat);
    return signature == kOldFormatSignature;
}
