/*
 * Adds only a chunk type code and a matching factory function to LumoOpaqueObject.
 */
#pragma once

#include "engine/database/LumoOpaqueObject.h"

class Lumo3DMaterial final : public LumoOpaqueObject {
public:
    static constexpr uint32_t kChunkType = LumoFourCC("3DMa");

    static std::unique_ptr<LumoDBObject> Create() { return std::make_unique<Lumo3DMaterial>(); }
};
