#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/graphics/screen/LumoRendererInfo.h"
#include "engine/graphics/worlds/LumoGfxWorld.h"

/// Makes gfx worlds for code that asks for capabilities rather than for a class.
class LumoGfxWorldFactory {
public:
    using Creator = std::unique_ptr<LumoGfxWorld> (*)();

    /// Starts with the pixmap, mask and compiled kinds.
    LumoGfxWorldFactory();

    /// The process-wide factory.
    static LumoGfxWorldFactory& GetFactory();

    /// An empty world of the highest-priority kind that has all these flags, or none.
    std::unique_ptr<LumoGfxWorld> CreateWorld(LumoWorldFlags flags) const;

    /// An empty texture world for the current rasterizer, or none.
    std::unique_ptr<LumoGfxWorld> CreateTextureWorld() const;

    /// Among kinds of equal priority, the one registered first is chosen.
    void RegisterKind(Creator creator, LumoWorldFlags flags, int priority);
    void UnregisterKind(Creator creator);

    /// Replaces the creator that the rasterizer kind had.
    void RegisterTextureCreator(Creator creator, LumoRasterizerKind kind);
    void UnregisterTextureCreator(LumoRasterizerKind kind);

private:
    struct Kind {
        Creator creator;
        LumoWorldFlags flags;
        int priority;
    };

    const Kind* FindKind(LumoWorldFlags flags) const;

    std::vector<Kind> kinds_;  ///< Highest priority first.
    std::map<LumoRasterizerKind, Creator> textureCreators_;
};
