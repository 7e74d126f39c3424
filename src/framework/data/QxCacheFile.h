#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class LumoStream;

/// The layout of a ".lmr.cache" file, which brings in several movie anims in one pass over the disc:
///
///     a length, and a data file of that length with a 'QxAn' header for each anim
///     up to the end, for each anim: a length, its name, a signature, and movie data of that length
///
/// A length is a decimal number in the first 9 of 12 bytes, and a name is padded with blanks. Each reader throws
/// LumoError for a field that is cut short and for a length that is negative or passes the end of the file.
struct QxCacheFile {
    static constexpr size_t kLengthFieldSize = 12;
    static constexpr size_t kLengthDigits = 9;
    static constexpr size_t kNameFieldSize = 34;
    static constexpr size_t kLongestName = 31;
    static constexpr size_t kSignatureFieldSize = 6;
    static constexpr std::string_view kNewFormatSignature = "SMK2";
    static constexpr std::string_view kOldFormatSignature = "SMK1";

    struct Record {
        std::string name;
        uint32_t end = 0;  ///< Where the next record starts.
    };

    static std::vector<uint8_t> ReadEmbeddedFile(LumoStream& stream);

    /// Reads the start of a record, up to its signature.
    static Record ReadRecord(LumoStream& stream);

    /// Reads a signature and tells whether it is that of the old format. Any but the two is a bad format.
    static bool ReadIsOldFormat(LumoStream& stream);
};
