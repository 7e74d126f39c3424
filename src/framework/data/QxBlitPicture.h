#pragma once

#include <memory>

#include "engine/graphics/worlds/LumoCanvas.h"

/// A picture stored as a 'BLIT' chunk: the tag 'POSH', the world flags and the record of a QxBlitterWorld. It has no
/// palette of its own.
class QxBlitPicture : public LumoCanvas {
public:
    ~QxBlitPicture() override;

    /// The database's creator for 'BLIT' chunks.
    static std::unique_ptr<LumoDBObject> Create();

    /// On a screen deeper than 8 bits, a world that is made here gets the current scene's palette.
    void Read(LumoStream& stream) override;
    void Write(LumoStream& stream) override;
};

/// Makes 'BLIT' chunks loadable, for a screen of the depth that it has now.
void QxRegisterPictureTypes();
