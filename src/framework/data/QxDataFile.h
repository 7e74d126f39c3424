#pragma once

#include <memory>
#include <string_view>

#include "engine/stream/LumoMemoryStream.h"
#include "framework/data/QxDataBase.h"
#include "framework/data/QxFileStream.h"

/// An open data file or cache file, with a count of those who need it. It is never written to.
class QxDataFile {
public:
    /// Starts with one reference. The stream of a cache file is left at its first record. Throws LumoError when the
    /// file cannot be opened or is damaged.
    QxDataFile(std::string_view path, bool cache);

    std::string_view GetPath() const { return stream_.GetPath().GetName(); }
    QxFileStream& GetStream() { return stream_; }

    /// Of a cache file, that of the data file inside it.
    QxDataBase& GetDirectory() { return *directory_; }

    void AddReference() { ++referenceCount_; }
    void ReleaseReference() { --referenceCount_; }
    bool IsReferenced() const { return referenceCount_ > 0; }

private:
    int referenceCount_ = 1;
    QxFileStream stream_;
    std::unique_ptr<LumoMemoryStream> embeddedFile_;
    std::unique_ptr<QxDataBase> directory_;
};
