/*
 * Keeps a process-wide table with one entry per chunk type, sorted again at each registration so
 * that readers can walk it as it stands.
 */
#include "engine/database/LumoChunkTypeRegistry.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/LumoError.h"
#include "platform/system/ProcessWide.h"

namespace {

constinit platform::ProcessWide<std::vector<LumoChunkType>> registry;

}  // namespace

std::span<const LumoChunkType> LumoChunkTypeRegistry() {
    if (!registry.Find()) return {};
    return *registry;
}

void LumoRegisterChunkType(uint32_t type, LumoChunkFactory factory, int32_t priority) {
    auto entry = std::ranges::find(*registry, type, &LumoChunkType::type);
    // Inserting may move the storage, so the iterator is taken anew.
    if (entry == registry->end()) entry = registry->emplace(entry);
    *entry = {type, factory, priority};
    // Stable, so equal priorities keep their order. Compared as unsigned, -1 becomes 4294967295
    // and sorts before 5.
    std::ranges::stable_sort(*registry, std::greater<uint32_t>(), &LumoChunkType::priority);
}

LumoChunkFactory LumoFindChunkFactory(uint32_t type) {
    for (const LumoChunkType& entry : LumoChunkTypeRegistry())
        if (entry.type == type) return entry.factory;
    throw LumoError(LumoErrorCode::UnregisteredChunkType);
}
