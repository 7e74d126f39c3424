#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/database/LumoDBObject.h"

/// Makes a blank object of one class; none when memory runs out.
using LumoChunkFactory = std::unique_ptr<LumoDBObject> (*)();

struct LumoChunkType {
    uint32_t type;
    LumoChunkFactory factory;
    int32_t priority;
};

/// The registered types in the order in which a closing database unloads them, so that objects go before those they
/// refer to: by priority from high to low, compared as unsigned numbers, and equal ones in the order of registration.
std::span<const LumoChunkType> LumoChunkTypeRegistry();

/// Replaces what was registered for the type before.
void LumoRegisterChunkType(uint32_t type, LumoChunkFactory factory, int32_t priority);

/// Throws UnregisteredChunkType.
LumoChunkFactory LumoFindChunkFactory(uint32_t type);
