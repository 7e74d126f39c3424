/*
 * Opens a data file for reading and builds its directory, for a cache file from the data file
 * embedded at its start.
 */
#include "framework/data/QxDataFile.h"

#include "framework/data/QxCacheFile.h"

QxDataFile::QxDataFile(std::string_view path, bool cache) : stream_(path) {
    using enum platform::FileUsage;
    stream_.Open(LumoFileAccess::Read, false, false, cache ? Sequential : Random);
    if (cache) {
        embeddedFile_ = std::make_unique<LumoMemoryStream>(QxCacheFile::ReadEmbeddedFile(stream_));
        directory_ = std::make_unique<QxDataBase>(*embeddedFile_);
    } else {
        directory_ = std::make_unique<QxDataBase>(stream_);
    }
    // The stream is open for reading only, so the name table must not be written back.
    directory_->GetNameTable().SetReadOnly();
}
