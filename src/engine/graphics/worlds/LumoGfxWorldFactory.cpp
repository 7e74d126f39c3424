/*
 * Keeps a list of world kinds sorted by priority and creates the first one whose flags cover a
 * request. Textures take a separate path: their creator is looked up by the current renderer's
 * rasterizer kind. A request that nothing matches yields null rather than an exception.
 */
#include "engine/graphics/worlds/LumoGfxWorldFactory.h"

#include <algorithm>

#include "engine/core/LumoError.h"
#include "engine/graphics/worlds/LumoCompBlitterWorld.h"
#include "engine/graphics/worlds/LumoDeepMaskWorld.h"
#include "engine/graphics/worlds/LumoKeyedPixmapWorld.h"
#include "platform/system/ProcessWide.h"

namespace {

constinit platform::ProcessWide<LumoGfxWorldFactory> factory;

}  // namespace

LumoGfxWorldFactory::LumoGfxWorldFactory() {
    RegisterKind(LumoKeyedPixmapWorld::CreateInstance, kKeyedPixmapWorldFlags, -1);
    RegisterKind(LumoWinPixmapWorld::CreateInstance, kPixmapWorldFlags, -2);
    RegisterKind(LumoCompBlitterWorld::CreateInstance, kCompBlitterWorldFlags, -65);
    RegisterKind(LumoMaskWorld::CreateInstance, kMaskWorldFlags, -127);
    RegisterKind(LumoDeepMaskWorld::CreateInstance, kDeepMaskWorldFlags, -127);
}

LumoGfxWorldFactory& LumoGfxWorldFactory::GetFactory() { return *factory; }

std::unique_ptr<LumoGfxWorld> LumoGfxWorldFactory::CreateWorld(LumoWorldFlags flags) const {
    if (flags & kWorldTexture) return CreateTextureWorld();

    const Kind* kind = FindKind(flags);
    // A surface is a preference, not a demand: if no kind offers one with the other flags, the
    // search is repeated without it.
    if (!kind) kind = FindKind(flags & ~kWorldSurface);
    if (!kind) return nullptr;

    std::unique_ptr<LumoGfxWorld> world = kind->creator();
    // Null from a registered creator is treated as a failed allocation, unlike the null above,
    // which means that no kind fits.
    if (!world) throw LumoError(LumoErrorCode::OutOfMemory);
    return world;
}

std::unique_ptr<LumoGfxWorld> LumoGfxWorldFactory::CreateTextureWorld() const {
    if (!LumoCurrentRendererInfo) return nullptr;
    const auto entry = textureCreators_.find(LumoCurrentRendererInfo->kind);
    return entry != textureCreators_.end() ? entry->second() : nullptr;
}

void LumoGfxWorldFactory::RegisterKind(Creator creator, LumoWorldFlags flags, int priority) {
    // Inserting before the first lower priority keeps equals in order of registration: a new kind
    // at -2 lands behind the existing -2 and ahead of -65.
    const auto firstLower =
        std::find_if(kinds_.begin(), kinds_.end(), [priority](const Kind& kind) { return kind.priority < priority; });
    kinds_.insert(firstLower, {creator, flags, priority});
}

void LumoGfxWorldFactory::UnregisterKind(Creator creator) {
    const auto found =
        std::find_if(kinds_.begin(), kinds_.end(), [creator](const Kind& kind) { return kind.creator == creator; });
    // Removes one entry at most, so a creator registered twice stays available through its second
    // entry.
    if (found != kinds_.end()) kinds_.erase(found);
}

void LumoGfxWorldFactory::RegisterTextureCreator(Creator creator, LumoRasterizerKind kind) {
    textureCreators_[kind] = creator;
}

void LumoGfxWorldFactory::UnregisterTextureCreator(LumoRasterizerKind kind) { textureCreators_.erase(kind); }

const LumoGfxWorldFactory::Kind* LumoGfxWorldFactory::FindKind(LumoWorldFlags flags) const {
    for (const Kind& kind : kinds_)
        if ((kind.flags & flags) == flags) return &kind;
    return nullptr;
}
