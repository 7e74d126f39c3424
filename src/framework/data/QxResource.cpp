/*
 * Reaches a resource's chunk through its database; Open and ReadBytes need a resource that was
 * found, while Load accepts either.
 */
#include "framework/data/QxResource.h"

#include "framework/data/QxDataBase.h"

QxDataBase& QxResource::Open() const {
    database->OpenChunk(type, id);
    return *database;
}

std::vector<uint8_t> QxResource::ReadBytes() const {
    LumoStream& chunk = Open();
    return chunk.ReadBytes(chunk.GetSize());
}

LumoDBObject* QxResource::Load() const { return database ? database->GetObject(type, id) : nullptr; }
