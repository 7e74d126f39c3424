/*
 * Differs from its base class only in its chunk type code and factory.
 */
#pragma once

#include "engine/database/LumoOpaqueObject.h"

class Lumo3DShape final : public LumoOpaqueObject {
public:
    static constexpr uint32_t kChunkType = LumoFourCC("3DSh");

    static std::unique_ptr<LumoDBObject> Create() { return std::make_unique<Lumo3DShape>(); }
};
