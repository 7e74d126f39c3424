/*
 * Locates an anim's resource and hands out its header, movie or pictures from a cache file, a
 * combined chunk or separate resources. The constructor settles which resource is used, and its
 * type then steers how the header and the movie are read. In a combined chunk both lie in one
 * stream whose position is shared state, so ReadHeader must run before ReadMovie, with no other
 * read of that stream between them.
 */
#include "framework/anim/QxAnimLoader.h"

#include "engine/core/LumoError.h"
#include "engine/core/LumoLog.h"
#include "engine/graphics/worlds/LumoCanvas.h"
#include "framework/anim/QxAnimHeader.h"
#include "framework/anim/QxAnimMovie.h"
#include "framework/application/QxApplication.h"
#include "framework/data/QxCacheFile.h"
#include "framework/data/QxDataBase.h"
#include "framework/data/QxFileStream.h"
#include "framework/data/QxResourceTypes.h"
#include "platform/system/LittleEndian.h"
#include "platform/video/Movie.h"

namespace {

/// An anim takes its frames at its own pace and in silence, long after its file may have been closed.
constexpr platform::MovieOptions kMovieOptions{.preload = true, .noSkip = true};

// The stored bytes 10 00 00 00, in hex, give 16 whatever the machine's own byte order.
uint32_t ReadWord(LumoStream& chunk) { return platform::LoadLittleEndian<uint32_t>(chunk.ReadBytes(sizeof(uint32_t))); }

/// `source` is an open file, or the movie's bytes.
template <class Source>
std::unique_ptr<QxAnimMovie> OpenMovie(Source&& source) {
    std::unique_ptr<platform::Movie> movie = platform::Movie::Open(std::forward<Source>(source), kMovieOptions);
    return movie ? std::make_unique<QxAnimMovie>(std::move(movie)) : nullptr;
}

}  // namespace

QxAnimLoader::QxAnimLoader(QxApplication* application, const std::string& name, QxDataBase* database,
                           QxFileStream* cacheStream)
    : application_(application), name_(name), database_(database), cacheStream_(cacheStream) {
    if (!application && !database) {
        LumoLog("Error: nothing to load animation from!\n");
        throw LumoError(LumoErrorCode::CantOpen);
    }
    // A given database is searched for the plain header type alone; without one, the application
    // is asked for a combined chunk first. When both are given, the resource comes from the
    // database, but Find, and with it the separate movie resources, goes to the application.
    resource_ = database ? database->Find(kQxAnimType, name) : Find(kQxMovieAnimType);
    if (!resource_ && !database) resource_ = Find(kQxAnimType);
    if (!resource_) {
        LumoLog("Error: can't find animation %s.\n", name.c_str());
        throw LumoError(LumoErrorCode::CantOpen);
    }
}

QxResource QxAnimLoader::Find(uint32_t type) const {
    return application_ ? application_->FindResource(type, name_) : database_->Find(type, name_);
}

std::vector<uint8_t> QxAnimLoader::ReadHeader() {
    if (resource_.type == kQxAnimType) return resource_.ReadBytes();
    LumoStream& chunk = resource_.Open();
    // The order is fixed: the format word, the header's size, then the header. That leaves the
    // chunk at the movie's size word, where ReadMovie goes on.
    oldFormatInChunk_ = ReadWord(chunk) == 0;
    return chunk.ReadBytes(ReadWord(chunk));
}

bool QxAnimLoader::HasMovie() const {
    return cacheStream_ || resource_.type == kQxMovieAnimType || Find(kQxMovieType) || Find(kQxOldMovieType);
}

std::unique_ptr<QxAnimMovie> QxAnimLoader::ReadMovie(size_t imageCount) {
    if (cacheStream_) {
        const bool oldFormat = QxCacheFile::ReadIsOldFormat(*cacheStream_);
        auto movie = OpenMovie(cacheStream_->GetFile());
        if (movie && oldFormat) movie->ReadImageSizes(cacheStream_, imageCount);
        return movie;
    }
    if (resource_.type == kQxMovieAnimType) {
        LumoStream& chunk = *resource_.database;  // Still where the header ended.
        auto movie = OpenMovie(chunk.ReadBytes(ReadWord(chunk)));
        if (movie && oldFormatInChunk_) {
            ReadWord(chunk);
            movie->ReadImageSizes(&chunk, imageCount);
        }
        return movie;
    }
    // A movie of the new format is preferred to an old one and needs no image sizes.
    if (const QxResource newFormat = Find(kQxMovieType)) return OpenMovie(newFormat.ReadBytes());

    auto movie = OpenMovie(Find(kQxOldMovieType).ReadBytes());
    const QxResource sizes = Find(kQxImageSizesType);
    if (movie) movie->ReadImageSizes(sizes ? &sizes.Open() : nullptr, imageCount);
    return movie;
}

LumoCanvas* QxAnimLoader::LoadPicture(int32_t image) const {
    const std::string name = QxAnimHeader::GetPictureName(name_, image);
    if (application_) return application_->LoadCanvas(name, true);
    // Reached only without an application, so the constructor's check guarantees a database. The
    // cast turns a loaded object that is not a canvas into null.
    return dynamic_cast<LumoCanvas*>(database_->Find(kQxCanvasType, name).Load());
}
