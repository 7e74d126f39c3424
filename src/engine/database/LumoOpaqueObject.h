#pragma once

#include <vector>

#include "engine/database/LumoDBObject.h"

/// A database object whose body this engine does not interpret: it writes back the bytes that it read.
class LumoOpaqueObject : public LumoDBObject {
public:
    ~LumoOpaqueObject() override { SaveOnDestruction(); }

    uint32_t GetMemorySize() const override { return kBaseMemorySize + static_cast<uint32_t>(body_.size()); }
    void Read(LumoStream& stream) override;
    void Write(LumoStream& stream) override;

private:
    std::vector<uint8_t> body_;
};
