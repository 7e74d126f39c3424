/*
 * Stores a reference as a flag word, followed by the target's type and id when the flag is set.
 * Set keeps a copy of these, so Write can still name a target that has been unloaded since.
 */
#include "engine/database/LumoDBRef.h"

#include "engine/database/LumoDataBase.h"

void LumoDBRef::Set(LumoDBObject* object) {
    object_ = object;
    lifetime_ = object ? object->GetLifetime() : std::weak_ptr<void>();
    present_ = object && database_ && object->GetDataBase() == database_;
    if (!present_) return;
    type_ = object->GetChunkType();
    id_ = object->GetChunkID();
}

void LumoDBRef::Read(LumoStream& stream) {
    Set(nullptr);
    if (stream.ReadUShort() == 0) return;
    const uint32_t type = stream.ReadULong();
    const int32_t id = stream.ReadLong();
    if (!database_ || !database_->HasEntry(type, id)) return;

    // Loading moves the database to another chunk, so the owner's place is pushed first and popped
    // on success and failure alike.
    database_->PushChunk(owner_);
    try {
        Set(database_->GetObject(type, id));
    } catch (...) {
        database_->PopChunk();
        throw;
    }
    database_->PopChunk();
}

void LumoDBRef::Write(LumoStream& stream) {
    // The object may have been stored since it was set.
    if (LumoDBObject* object = Get()) Set(object);
    // present_ implies a database, so it must be tested first.
    const bool present = present_ && database_->HasEntry(type_, id_);
    stream.WriteUShort(present ? 1 : 0);
    if (present) stream.WriteULong(type_).WriteLong(id_);
}
