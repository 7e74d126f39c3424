#pragma once

#include <cstdint>
#include <memory>

class Lumo3DAbstractRasterizer;
struct LumoRendererInfo;

/// Makes the rasterizer for one of the screen device's renderers.
class LumoRasterizerFactory {
public:
    virtual ~LumoRasterizerFactory() = default;

    /// The process-wide factory; one of this class until another is set.
    static LumoRasterizerFactory& GetCurrent();
    /// Destroys the factory that was current.
    static void SetCurrent(std::unique_ptr<LumoRasterizerFactory> factory);

    /// None for a kind of renderer that this factory has no rasterizer for. The flags are the rasterizer's.
    virtual std::unique_ptr<Lumo3DAbstractRasterizer> CreateRasterizer(const LumoRendererInfo& renderer,
                                                                       uint32_t flags) const;
};
