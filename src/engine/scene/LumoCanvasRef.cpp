#include "engine/scene/LumoCanvasRef.h"

#include "engine/database/LumoDataBase.h"
#include "engine/graphics/worlds/LumoCanvas.h"

LumoCanvas* LumoCanvasRef::Resolve() const {
    return database ? database->GetObject<LumoCanvas>(LumoFourCC("Canv"), id) : nullptr;
}
