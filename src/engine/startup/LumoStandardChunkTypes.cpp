#include "engine/startup/LumoStandardChunkTypes.h"

#include "engine/database/Lumo3DShape.h"
#include "engine/database/LumoChunkTypeRegistry.h"
#include "engine/graphics/colour/LumoPalette.h"
#include "engine/graphics/worlds/LumoCanvas.h"
#include "engine/raster/Lumo3DMaterial.h"
#include "engine/sound/LumoSound.h"

void LumoRegisterStandardChunkTypes() {
    // What refers to other objects ranks above them, so that a closing database unloads it first.
    LumoRegisterChunkType(LumoFourCC("Pale"), LumoPalette::Create, -1000);
    LumoRegisterChunkType(LumoFourCC("Canv"), LumoCanvas::Create, -900);
    LumoRegisterChunkType(Lumo3DMaterial::kChunkType, Lumo3DMaterial::Create, -800);
    LumoRegisterChunkType(Lumo3DShape::kChunkType, Lumo3DShape::Create, -700);
    LumoRegisterChunkType(LumoSound::kChunkType, LumoSound::Create, -1000);
}
