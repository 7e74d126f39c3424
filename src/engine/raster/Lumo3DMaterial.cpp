/*
 * Unlocks the old texture before locking the new one; the destructor does the same with no new
 * one.
 */
#include "engine/raster/Lumo3DMaterial.h"

#include "engine/graphics/worlds/LumoTextureWorld.h"

Lumo3DMaterial::~Lumo3DMaterial() { SetTexture(nullptr); }

void Lumo3DMaterial::SetTexture(const std::shared_ptr<LumoGfxWorld>& world) {
    if (texture_ && texture_->GetLockCount() > 0) texture_->Unlock();
    texture_ = std::dynamic_pointer_cast<LumoTextureWorld>(world);
    if (texture_) texture_->Lock();
}
