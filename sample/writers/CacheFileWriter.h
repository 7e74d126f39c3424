#pragma once

#include <string_view>

#include "sample/writers/AnimWriter.h"
#include "sample/writers/Bytes.h"
#include "sample/writers/DataFileWriter.h"

namespace sample {

/// Collects movie anims and writes them as a ".lmr.cache" file.
class CacheFileWriter {
public:
    /// Throws `std::invalid_argument` for a name of more than 31 characters.
    CacheFileWriter& AddAnim(std::string_view name, const Anim& anim, const AnimMovie& movie);

    Bytes Write() const;
    void Save(std::string_view path) const { SaveFile(path, Write()); }

private:
    DataFileWriter headers_;
    Bytes records_;
};

}  // namespace sample
