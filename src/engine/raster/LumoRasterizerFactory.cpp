/*
 * Holds the process-wide factory and makes the software rasterizer on request.
 */
#include "engine/raster/LumoRasterizerFactory.h"

#include <utility>

#include "engine/raster/LumoLMRRasterizer.h"
#include "platform/system/ProcessWide.h"

namespace {

constinit platform::ProcessWide<LumoRasterizerFactory> current;

}  // namespace

LumoRasterizerFactory& LumoRasterizerFactory::GetCurrent() { return *current; }

void LumoRasterizerFactory::SetCurrent(std::unique_ptr<LumoRasterizerFactory> factory) {
    // References from an earlier `GetCurrent` dangle after this, since the old factory is gone.
    current.Reset(std::move(factory));
}

std::unique_ptr<Lumo3DAbstractRasterizer> LumoRasterizerFactory::CreateRasterizer(const LumoRendererInfo& renderer,
                                                                                  uint32_t flags) const {
    // Callers must be ready for null, the answer to a renderer of another kind.
    if (renderer.kind != LumoRasterizerKind::Software) return nullptr;
    return std::make_unique<LumoLMRRasterizer>(renderer, flags);
}
