#pragma once

#include "engine/stream/LumoWinFileStream.h"

/// A file stream that tells the host how it is going to be read.
class QxFileStream : public LumoWinFileStream {
public:
    using LumoWinFileStream::LumoWinFileStream;
    using LumoWinFileStream::Open;

    void Open(LumoFileAccess access, bool truncate, bool create, platform::FileUsage usage) {
        OpenFor(usage, access, truncate, create);
    }
};
