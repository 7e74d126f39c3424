/*
 * Carries a chunk's remaining bytes unchanged from Read to Write and reports their number to the
 * memory budget.
 */
#include "engine/database/LumoOpaqueObject.h"

#include "engine/stream/LumoStream.h"

void LumoOpaqueObject::Read(LumoStream& stream) {
    LumoDBObject::Read(stream);
    body_ = stream.ReadBytes(stream.GetRemaining());
    MemoryChanged();
}

void LumoOpaqueObject::Write(LumoStream& stream) {
    LumoDBObject::Write(stream);
    stream.WriteBytes(body_);
}
