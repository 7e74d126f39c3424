/*
 * Builds a cache file from two parts that grow side by side: a data file with the anim headers,
 * and a run of records with the movies. The length of the first part opens the file, so a reader
 * can skip to the records.
 */
#include "sample/writers/CacheFileWriter.h"

#include <stdexcept>
#include <string>

#include "framework/data/QxCacheFile.h"
#include "framework/data/QxResourceTypes.h"

namespace sample {
namespace {

void Append(Bytes& out, const Bytes& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// Pads with spaces on the right. The text must fit the field, because the padding is an unsigned
// difference.
void AppendField(Bytes& out, std::string_view text, size_t fieldSize) {
    out.insert(out.end(), text.begin(), text.end());
    out.insert(out.end(), fieldSize - text.size(), ' ');
}

void AppendLength(Bytes& out, size_t length) {
    AppendField(out, std::to_string(length), QxCacheFile::kLengthFieldSize);
}

}  // namespace

CacheFileWriter& CacheFileWriter::AddAnim(std::string_view name, const Anim& anim, const AnimMovie& movie) {
    // Tested before anything is stored, so a refused name leaves both parts unchanged.
    if (name.size() > QxCacheFile::kLongestName)
        throw std::invalid_argument("too long for a cache file: " + std::string(name));
    headers_.Add(kQxAnimType, name, WriteAnimHeader(anim));

    Bytes data = movie.bytes;
    if (movie.imageSizes) Append(data, WriteImageSizes(*movie.imageSizes));
    // Counts the movie and its table of sizes, but not the name and signature fields.
    AppendLength(records_, data.size());
    AppendField(records_, name, QxCacheFile::kNameFieldSize);
    AppendField(records_, movie.imageSizes ? QxCacheFile::kOldFormatSignature : QxCacheFile::kNewFormatSignature,
                QxCacheFile::kSignatureFieldSize);
    Append(records_, data);
    return *this;
}

Bytes CacheFileWriter::Write() const {
    const Bytes headers = headers_.Write();
    Bytes file;
    AppendLength(file, headers.size());
    Append(file, headers);
    Append(file, records_);
    return file;
}

}  // namespace sample
