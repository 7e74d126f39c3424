#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/data/QxResource.h"

class LumoCanvas;
class QxAnimMovie;
class QxApplication;
class QxFileStream;

/// Fetches the parts of one anim from wherever they are stored. A 'QxAn' chunk is a header and nothing else; a 'QxA2'
/// chunk, whose own words are little-endian, is
///
///     u32 0 for a movie of the old format, u32 size and the header, u32 size and the movie
///     in the old format only: an unused u32, and the sizes of the images
class QxAnimLoader {
public:
    /// Finds the anim's resource, as the constructor of Qx2DAnim describes; logs and throws when there is none.
    QxAnimLoader(QxApplication* application, const std::string& name, QxDataBase* database, QxFileStream* cacheStream);

    int32_t GetChunkID() const { return resource_.id; }

    /// To be read first.
    std::vector<uint8_t> ReadHeader();

    /// Whether the anim's images are the frames of a movie rather than pictures.
    bool HasMovie() const;

    /// None when the movie cannot be opened.
    std::unique_ptr<QxAnimMovie> ReadMovie(size_t imageCount);

    /// None when there is no picture for that image.
    LumoCanvas* LoadPicture(int32_t image) const;

private:
    QxResource Find(uint32_t type) const;

    QxApplication* application_;
    const std::string& name_;
    QxDataBase* database_;
    QxFileStream* cacheStream_;
    QxResource resource_;
    bool oldFormatInChunk_ = false;
};
