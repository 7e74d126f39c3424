#pragma once

#include <cstdint>
#include <vector>

class LumoDBObject;
class QxDataBase;

/// Where a named resource lies: a chunk of an open data file. It is good until that file is purged.
struct QxResource {
    /// Whether the resource was found.
    explicit operator bool() const { return database != nullptr; }

    /// Makes the chunk current, and gives its database as the stream to read it from.
    QxDataBase& Open() const;

    /// The whole chunk.
    std::vector<uint8_t> ReadBytes() const;

    /// The chunk's object, which stays its database's; none for a resource that was not found.
    LumoDBObject* Load() const;

    QxDataBase* database = nullptr;
    uint32_t type = 0;
    int32_t id = 0;
};
