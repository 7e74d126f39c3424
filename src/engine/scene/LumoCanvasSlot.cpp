#include "engine/scene/LumoCanvasSlot.h"

#include "engine/graphics/worlds/LumoCanvas.h"

void LumoCanvasSlot::Attach(LumoCanvas* canvas) {
    LumoGfxWorld* world = canvas ? canvas->GetWorld() : nullptr;
    if (world) world->Lock();

    // A canvas that has replaced its world meanwhile, as the display's does with the screen device, took our lock away
    // with the old one.
    LumoGfxWorld* oldWorld = attached_ ? attached_->GetWorld() : nullptr;
    if (oldWorld && oldWorld == lockedWorld_ && oldWorld->GetLockCount() > 0) oldWorld->Unlock();

    attached_.Reset(canvas);
    lockedWorld_ = world;
    reference_.reset();
}

void LumoCanvasSlot::Refer(LumoCanvasRef reference) {
    Attach(nullptr);
    reference_ = reference;
}
