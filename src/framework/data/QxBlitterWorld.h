#pragma once

#include <memory>

#include "engine/graphics/worlds/LumoCompBlitterWorld.h"

/// A compiled world that is stored as compiled, so that loading it converts nothing:
///
///     i32 size, the compiled image byte for byte
///     u16 width, u16 height, u16 depth, u8 key red, green and blue, u16 has key
class QxBlitterWorld : public LumoCompBlitterWorld {
public:
    static std::unique_ptr<LumoGfxWorld> CreateInstance();

    /// Makes the kind known to the factory, behind the engine's own compiled kind.
    static void Register();

    /// Throws LumoError, with the world as it was, when the record is cut short or its image is not sound or of another
    /// depth.
    void Read(LumoStream& stream) override;
    void Write(LumoStream& stream) override;
};
