#pragma once

#include <memory>

#include "engine/database/LumoOpaqueObject.h"

class LumoGfxWorld;
class LumoTextureWorld;

/// The surface of a `Lumo3DElement`. Its texture and its fog setting are not stored in its chunk.
class Lumo3DMaterial final : public LumoOpaqueObject {
public:
    static constexpr uint32_t kChunkType = LumoFourCC("3DMa");

    static std::unique_ptr<LumoDBObject> Create() { return std::make_unique<Lumo3DMaterial>(); }

    ~Lumo3DMaterial() override;

    /// Keeps the world locked for as long as it is the texture. A world that is no texture world counts as none.
    void SetTexture(const std::shared_ptr<LumoGfxWorld>& world);
    LumoTextureWorld* GetTextureWorld() const { return texture_.get(); }

    /// Whether polygons of this material stay clear in fog.
    bool BypassesFog() const { return fogBypass_; }
    void SetFogBypass(bool bypass) { fogBypass_ = bypass; }

private:
    std::shared_ptr<LumoTextureWorld> texture_;
    bool fogBypass_ = false;
};
