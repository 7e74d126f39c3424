// The list of open data files, and the search for resources in it.

#include <algorithm>

#include "engine/core/LumoError.h"
#include "engine/core/LumoLog.h"
#include "engine/graphics/screen/LumoWinScreenDevice.h"
#include "engine/graphics/worlds/LumoCanvas.h"
#include "framework/application/QxApplication.h"
#include "framework/data/QxCacheFile.h"
#include "framework/data/QxDataFile.h"
#include "framework/data/QxResourceTypes.h"
#include "framework/scene/QxNode.h"
#include "platform/system/Ascii.h"

namespace {

bool ClimbsOutOfFolder(std::string_view name) {
    int depth = 0;
    for (size_t start = 0; start < name.size() && depth >= 0;) {
        const size_t end = std::min(name.find_first_of("\\/", start), name.size());
        const std::string_view step = name.substr(start, end - start);
        if (step == "..")
            --depth;
        else if (!step.empty() && step != ".")
            ++depth;
        start = end + 1;
    }
    return depth < 0;
}

/// Names come from scripts and from the command line, so one that would lead out of the folder gets the empty path,
/// which no file has.
std::string PathIn(const std::string& folder, std::string_view name) {
    return folder.empty() || ClimbsOutOfFolder(name) ? std::string() : folder + std::string(name);
}

/// A file is looked for in both folders, so it is no news that one of them lacks it.
void LogUnlessMissing(const std::string& path, const LumoError& error) {
    if (platform::FileExists(path))
        LumoLog("Error: can't read data file %s: %s\n", platform::ShownPath(path).c_str(), error.what());
}

/// Registers the anims of a cache file, up to the first that cannot be made. False when the file is missing or damaged.
bool ReadCacheFile(const std::string& path) {
    try {
        QxDataFile file(path, true);
        QxFileStream& stream = file.GetStream();
        while (stream.GetRemaining() > 0) {
            const QxCacheFile::Record record = QxCacheFile::ReadRecord(stream);
            if (!QxNode::FindAnim(record.name) && !QxNode::CreateAnim(record.name, {}, &file.GetDirectory(), &stream))
                break;
            stream.Seek(record.end, LumoSeek::Start);
        }
        return true;
    } catch (const LumoError& error) {
        LogUnlessMissing(path, error);
        return false;
    }
}

}  // namespace

QxDataFile* QxApplication::OpenDataFile(std::string_view name, bool first, bool cache) {
    if (cache) {
        if (!ReadCacheFile(PathIn(hdPath_, name))) ReadCacheFile(PathIn(cdPath_, name));
        return nullptr;
    }
    // Either way the hard disk's copy ends up ahead of the CD's.
    OpenDataFileIn(first ? cdPath_ : hdPath_, name, first);
    return OpenDataFileIn(first ? hdPath_ : cdPath_, name, first);
}

QxDataFile* QxApplication::OpenDataFileIn(const std::string& folder, std::string_view name, bool first) {
    const std::string path = PathIn(folder, name);
    if (QxDataFile* file = FindDataFile(path)) {
        file->AddReference();
        return file;
    }
    try {
        auto file = std::make_unique<QxDataFile>(path, false);
        return dataFiles_.insert(first ? dataFiles_.begin() : dataFiles_.end(), std::move(file))->get();
    } catch (const LumoError& error) {
        LogUnlessMissing(path, error);
        return nullptr;
    }
}

void QxApplication::CloseDataFile(std::string_view name) {
    ReleaseDataFile(FindDataFile(PathIn(cdPath_, name)));
    ReleaseDataFile(FindDataFile(PathIn(hdPath_, name)));
}

void QxApplication::ReleaseDataFile(QxDataFile* file) {
    if (file) file->ReleaseReference();
}

void QxApplication::PurgeDataFiles() {
    std::erase_if(dataFiles_, [](const auto& file) { return !file->IsReferenced(); });
}

void QxApplication::CloseAllDataFiles() { dataFiles_.clear(); }

QxDataFile* QxApplication::FindDataFile(std::string_view path) const {
    for (const auto& file : dataFiles_)
        if (platform::EqualsIgnoringCase(file->GetPath(), path)) return file.get();
    return nullptr;
}

std::optional<std::string> QxApplication::DataFileExists(std::string_view name) const {
    for (const std::string* folder : {&hdPath_, &cdPath_})
        if (std::string path = PathIn(*folder, name); platform::FileExists(path)) return path;
    return std::nullopt;
}

QxResource QxApplication::FindResource(uint32_t type, std::string_view name) const {
    for (const auto& file : dataFiles_)
        if (const QxResource resource = file->GetDirectory().Find(type, name)) return resource;
    return {};
}

QxDataBase* QxApplication::FindResourceFile(uint32_t type, std::string_view name) const {
    return FindResource(type, name).database;
}

LumoDBObject* QxApplication::LoadResource(uint32_t type, std::string_view name) const {
    return FindResource(type, name).Load();
}

LumoCanvas* QxApplication::LoadCanvas(std::string_view name, bool allowBlit) const {
    // A compiled image cannot be converted, and 'BLIT' pictures are compiled at 8 bits.
    LumoDBObject* picture = allowBlit && GetScreenDevice().GetDepth() == 8 ? LoadResource(kQxBlitType, name) : nullptr;
    return dynamic_cast<LumoCanvas*>(picture ? picture : LoadResource(kQxCanvasType, name));
}
